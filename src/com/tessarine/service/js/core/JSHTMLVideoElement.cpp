/*
 * Registers a placeholder under the name "HTMLVideoElement" and manages its single instance, which
 * JSClass and destroySharedInstance reach through one static pointer.
 */
#include "com/tessarine/service/js/core/JSHTMLVideoElement.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

// Null until JSClass is first called.
JSHTMLVideoElement* JSHTMLVideoElement::sharedInstance = nullptr;

JSHTMLVideoElement::JSHTMLVideoElement() : JSPlaceholderClass("HTMLVideoElement") {
}

JSHTMLVideoElement* JSHTMLVideoElement::JSClass() {
    return getSharedInstance(sharedInstance);
}

void JSHTMLVideoElement::destroySharedInstance() {
    deleteSharedInstance(sharedInstance);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
