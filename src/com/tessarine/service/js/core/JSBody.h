#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSBODY_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSBODY_H

#include "com/tessarine/service/js/core/JSAbstractObject.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSBody
 The binding class "HTMLBodyElement" of the page's body: a Node class with
 no constructor of its own; the document wraps its body node with it.
 Main thread only.
*/
class JSBody : public JSAbstractObject {
public:
    /*! The singleton, made on first call. */
    static JSBody* JSClass();

    void init() override;
    void destroySharedInstance() override;

private:
    friend class JSAbstractObject;

    JSBody();

    static JSBody* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
