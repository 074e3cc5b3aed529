#ifndef COM_TESSARINE_CORE_ERROR_H
#define COM_TESSARINE_CORE_ERROR_H

#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Error
 A failure as a value, for results that cross an asynchronous boundary: a
 code (0 or -1 for most producers, the platform's code for platform errors),
 a message and an optional object. Immutable. Not registered: its class
 object is Object's.
*/
class Error : public Object {
public:
    Error(int32 code, const std::string& message, const SPObject& object);
    ~Error() override;

    int32 getCode() const;
    std::string getMessage() const;
    SPObject getObject() const;

private:
    int32 code;
    std::string message;
    SPObject object;
};

typedef std::shared_ptr<Error> SPError;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
