#ifndef COM_TESSARINE_CORE_STRING_H
#define COM_TESSARINE_CORE_STRING_H

#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

class String;
typedef std::shared_ptr<String> SPString;

/*!
 @class String
 A boxed text: any bytes, zero bytes included. Immutable.
*/
class String : public Object {
    QPLX_CLASS_OBJECT
public:
    String() = default;
    String(const std::string& text);
    /*! Takes text's bytes over without copying them (a large text costs no second copy). */
    String(std::string&& text);
    /*! A copy of text up to its first zero byte; a null text gives the empty string. */
    String(const char* text);
    ~String() override;

    static SPString New(const char* text);
    static SPString New(const std::string& text);
    static SPString New(std::string&& text);

    using Object::equals;

    /*! True for a String holding the same bytes; a String never equals another class. */
    bool equals(const Object& other) const override;

    /*! The text itself, without quotes. */
    std::string toString() const override;

    const std::string& getText() const;

private:
    std::string text;
};

} // namespace core
} // namespace tessarine
} // namespace com

#endif
