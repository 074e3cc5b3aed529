#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSPLACEHOLDERCLASS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSPLACEHOLDERCLASS_H

#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSPlaceholderClass
 The base of the classes that exist only for the feature tests of games:
 an empty engine class of the given name whose global constructor of the
 same name only raises "Illegal constructor". No object of such a class is
 ever made. Main thread only.
*/
class JSPlaceholderClass : public JSAbstractObject {
public:
    /*! Makes the empty class, named as its constructor. */
    void init() override;

protected:
    /*! A class published as the constructor name. */
    explicit JSPlaceholderClass(const char* name);
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
