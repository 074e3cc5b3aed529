#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSCANVAS_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSCANVAS_H

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/CanvasContextRecord.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSCanvas
 The binding class "HTMLCanvasElement" of "canvas" elements, made from the
 Image class. Each object holds a texture node whose canvas size starts at
 300 × 150; getContext("2d") binds one 2D context object to it (cached as
 "__context2d"), drawing offscreen into a render target the node shows, or,
 for a canvas whose "screencanvas" attribute is "1" or "true", straight into
 the screen's framebuffer.

 Sizes follow the web's rule for numbers a script could give: NaN,
 infinities, negatives and values above 2^31 - 1 set the default (300 wide,
 150 high). A size above the GL's largest texture is refused with an ERROR
 (the canvas keeps its size and target); a zero size leaves the context
 without a target, so it draws nothing until it is resized.

 Also holds the two WebGL settings the script service hands on.
 Main thread only.
*/
class JSCanvas : public JSBindingClass<JSCanvas> {
public:
    /*! The default size of a new canvas. */
    static constexpr float32 DEFAULT_WIDTH = 300.0f;
    static constexpr float32 DEFAULT_HEIGHT = 150.0f;

    /*! Makes the class, with the Image class as its parent. */
    void init() override;

    /*! A new canvas: a texture node of tag "canvas" on an empty 300 × 150 frame. */
    JSObjectRef makeObject(JSContextRef ctx) override;

    /*! "canvas". */
    std::string getTagName() override;

    /*! Resets the graphics default antialias flag to true, then releases the class. */
    void releaseClass() override;

    /*! A new canvas of the screen's size that draws straight to the screen ("screencanvas" "1"). */
    JSObjectRef createScreenCanvas(JSContextRef ctx);

    /*!
     Rebuilds the render target of canvasObject's offscreen context at the
     node's new size; nothing for a canvas without a context or a screen canvas.
    */
    static void RecreateExistingContext(JSContextRef ctx, JSObjectRef canvasObject);

    /*! The record of a context object of either kind; null for anything else. */
    static CanvasContextRecord* getContextRecord(JSContextRef ctx, JSValueRef contextObject);

    static JSValueRef GetContext(const BindingCall& call);
    static JSValueRef ToDataURL(const BindingCall& call);

    /*! The WebGL screen-canvas mode; 0 until set. */
    static void setWebGLScreenCanvasMode(int32 mode);
    static int32 getWebGLScreenCanvasMode();

    /*! Whether getContext may make "webgl" contexts; true until set. */
    static void setWebGLEnabled(bool enabled);
    static bool isWebGLEnabled();

protected:
    JSCanvas();

private:
    static int32 webGLScreenCanvasMode;
    static bool webGLEnabled;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
