#ifndef COM_TESSARINE_SERVICE_JS_CORE_WINDOW_H
#define COM_TESSARINE_SERVICE_JS_CORE_WINDOW_H

#include <memory>
#include <string>

#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class Window;
typedef std::shared_ptr<Window> SPWindow;

/*!
 @class Window
 The native window: the root of the page's node tree, of tag "window",
 whose wrapper is the global object. The document is its child. Main
 thread only.
*/
class Window : public WebKitNode {
    QPLX_CLASS_OBJECT
public:
    /*! The window of the global object being made in ctx, which becomes its wrapper. */
    explicit Window(JSContextRef ctx);
    ~Window() override;

    /*!
     True for "error", "load", "resize", "orientationchange", "activate",
     "suspend", "deviceorientation" and "devicemotion", and for the types
     every node supports.
    */
    bool isEventSupported(const std::string& type) override;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
