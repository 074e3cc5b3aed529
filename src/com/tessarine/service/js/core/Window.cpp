#include "com/tessarine/service/js/core/Window.h"

#include <algorithm>
#include <iterator>

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::core::Window)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

const char* const windowEvents[] = {
    "error", "load", "resize", "orientationchange", "activate", "suspend", "deviceorientation", "devicemotion"};

} // namespace

Window::Window(JSContextRef ctx) : WebKitNode("window") {
    // Made while the engine makes the global object: the context is not published yet.
    context = ctx;
    // The script context records the global object as scripts see it once the context is made.
    setJSObject(JSContextGetGlobalObject(ctx));
}

Window::~Window() = default;

bool Window::isEventSupported(const std::string& type) {
    return std::find(std::begin(windowEvents), std::end(windowEvents), type) != std::end(windowEvents) ||
           WebKitNode::isEventSupported(type);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
