#ifndef COM_TESSARINE_SERVICE_JS_UTILS_JSVALUEWRAPPER_H
#define COM_TESSARINE_SERVICE_JS_UTILS_JSVALUEWRAPPER_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace utils {

class JSValueWrapper;
typedef std::shared_ptr<JSValueWrapper> SPJSValueWrapper;

/*!
 @class JSValueWrapper
 Carries one script value through code that deals in core objects, so that a
 native operation can hand back a script value it already made; the
 conversion back to script values unwraps it. The value is not protected: a
 wrapper is valid only within the native call that made it, while the value
 is reachable by other means. Main thread only.
*/
class JSValueWrapper : public com::tessarine::core::Object {
    QPLX_CLASS_OBJECT
public:
    /*! Holds no value. */
    JSValueWrapper();
    explicit JSValueWrapper(JSValueRef value);
    ~JSValueWrapper() override;

    JSValueRef getValue() const;

private:
    JSValueRef value;
};

} // namespace utils
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
