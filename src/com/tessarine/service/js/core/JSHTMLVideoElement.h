#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSHTMLVIDEOELEMENT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSHTMLVIDEOELEMENT_H

#include "com/tessarine/service/js/core/JSPlaceholderClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSHTMLVideoElement
 The class "HTMLVideoElement", there for the feature tests of games: its
 global constructor only raises "Illegal constructor". No video element is
 ever made (document.createElement("video") answers null). Main thread only.
*/
class JSHTMLVideoElement : public JSPlaceholderClass {
public:
    /*! The singleton, made on first call. */
    static JSHTMLVideoElement* JSClass();

    void destroySharedInstance() override;

private:
    friend class JSAbstractObject;

    JSHTMLVideoElement();

    static JSHTMLVideoElement* sharedInstance;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
