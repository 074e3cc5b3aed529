#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSSPAN_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSSPAN_H

#include "com/tessarine/service/js/core/JSLayoutElement.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSSpan
 The binding class "HTMLSpanElement" of "span" elements (see JSLayoutElement). Main thread only.
*/
class JSSpan : public JSLayoutElement {
public:
    /*! The singleton, made on first call. */
    static JSSpan* JSClass();

    void destroySharedInstance() override;

private:
    friend class JSAbstractObject;

    JSSpan();

    static JSSpan* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
