#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLRENDERINGCONTEXT_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLRENDERINGCONTEXT_H

#include <JavaScriptCore/JavaScript.h>

#include <string>

#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/JSBindingClass.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class CanvasContextRecord;

/*!
 @class JSWebGLRenderingContext
 The binding class "WebGLRenderingContext": the WebGL 1.0 functions of a
 canvas's "webgl" context on the application's OpenGL ES 2.0 context, and
 the GL constants, on every context object and on the global constructor
 (which only raises "Illegal constructor").

 Each object's private data is a record (a CanvasContextRecord) holding the
 graphics context it draws into; the record ends, and is deleted, with the
 object, or lets go of the graphics context when the global context ends.
 All contexts share one state keeper (webGLStateDefender), which every
 function asks first to put WebGL's GL state back after 2D drawing.

 Every function converts its arguments, makes its GL call and converts the
 result; too few arguments raise the string "TypeError: Not enough
 arguments" (the list functions return quietly), and a failure raises the
 function's name, a space and the reason. Calls that would have GL read or
 write memory the script does not own (a draw from client memory, a draw
 whose arrays or indices reach past their buffers, a list or buffer shorter
 than GL reads, an enum of OpenGL ES 3 that changes what a pointer means)
 make no GL call and leave a GL-like error for getError, which reports it
 before GL's own. What buffers hold and which arrays programs read is kept
 in the state keeper's draw ranges.

 Main thread only.
*/
class JSWebGLRenderingContext : public JSBindingClass<JSWebGLRenderingContext> {
public:
    void init() override;

    /*! Publishes "WebGLRenderingContext" on the global object, with the constants. */
    void exportConstructor(JSContextRef ctx) override;

    /*! The global context ends: the next context made starts the state keeper afresh. */
    void releaseClass() override;

    using JSAbstractObject::makeObject;

    /*!
     A context object drawing into graphicsContext, whose initialization
     options (depth, stencil, preserveDrawingBuffer) it keeps. The engine
     then runs initialize, which points the state keeper at graphicsContext.
     Null (logged) when the object cannot be made.
    */
    JSObjectRef makeObject(JSContextRef ctx, const com::tessarine::core::graphics::SPGraphicsContext& graphicsContext);

    /*!
     Whether a canvas may make a "webgl" context: WebGL is enabled for
     canvases (JSCanvas) and the application's GL context runs OpenGL ES 2.0.
    */
    static bool isAvailable();

    /*!
     Whether a canvas's "webgl" context draws on the screen rather than into
     a texture of its own, by the WebGL screen-canvas mode (0 to 3; above 3
     as 1) and the canvas's "screencanvas" attribute ("" when absent).
    */
    static bool drawsOnScreen(int32 webGLScreenCanvasMode, const std::string& screenCanvasAttribute);

    /*!
     The context attributes of getContext's second argument, when it is an
     object: "depth" and "stencil" (default true), "preserveDrawingBuffer"
     (default false) into options, and "renderquality" (default the graphics
     default render quality) into renderQuality.
    */
    static void readAttributes(JSContextRef ctx, JSValueRef attributes,
                               com::tessarine::core::graphics::GraphicsContext::InitializationOptions& options,
                               float32& renderQuality);

    /*! The bytes of the game's memory budget a draw of count vertices holds while the GL runs it. */
    static uint64 drawCharge(int32 count);

    /*! The record of a context object; null for any other value. */
    static CanvasContextRecord* getRecord(JSContextRef ctx, JSValueRef value);

    /*! The class's initialize callback: targets the state keeper, defines the constants. */
    static void initialize(JSContextRef ctx, JSObjectRef object);
    /*! The class's finalize callback: ends and deletes the record. */
    static void finalize(JSObjectRef object);

#define WEBGL_DECLARE(name)                                                                                            \
    static JSValueRef name(JSContextRef ctx, JSObjectRef function, JSObjectRef thisObject, size_t argumentCount,       \
                           const JSValueRef arguments[], JSValueRef* exception)
    WEBGL_DECLARE(activeTexture);
    WEBGL_DECLARE(attachShader);
    WEBGL_DECLARE(bindAttribLocation);
    WEBGL_DECLARE(bindBuffer);
    WEBGL_DECLARE(bindFramebuffer);
    WEBGL_DECLARE(bindRenderbuffer);
    WEBGL_DECLARE(bindTexture);
    WEBGL_DECLARE(blendColor);
    WEBGL_DECLARE(blendEquation);
    WEBGL_DECLARE(blendEquationSeparate);
    WEBGL_DECLARE(blendFunc);
    WEBGL_DECLARE(blendFuncSeparate);
    WEBGL_DECLARE(bufferData);
    WEBGL_DECLARE(bufferSubData);
    WEBGL_DECLARE(checkFramebufferStatus);
    WEBGL_DECLARE(clear);
    WEBGL_DECLARE(clearColor);
    WEBGL_DECLARE(clearDepth);
    WEBGL_DECLARE(clearStencil);
    WEBGL_DECLARE(colorMask);
    WEBGL_DECLARE(compileShader);
    WEBGL_DECLARE(compressedTexImage2D);
    WEBGL_DECLARE(compressedTexSubImage2D);
    WEBGL_DECLARE(copyTexImage2D);
    WEBGL_DECLARE(copyTexSubImage2D);
    WEBGL_DECLARE(createBuffer);
    WEBGL_DECLARE(createFramebuffer);
    WEBGL_DECLARE(createProgram);
    WEBGL_DECLARE(createRenderbuffer);
    WEBGL_DECLARE(createShader);
    WEBGL_DECLARE(createTexture);
    WEBGL_DECLARE(cullFace);
    WEBGL_DECLARE(deleteBuffer);
    WEBGL_DECLARE(deleteFramebuffer);
    WEBGL_DECLARE(deleteProgram);
    WEBGL_DECLARE(deleteRenderbuffer);
    WEBGL_DECLARE(deleteShader);
    WEBGL_DECLARE(deleteTexture);
    WEBGL_DECLARE(depthFunc);
    WEBGL_DECLARE(depthMask);
    WEBGL_DECLARE(depthRange);
    WEBGL_DECLARE(detachShader);
    WEBGL_DECLARE(disable);
    WEBGL_DECLARE(disableVertexAttribArray);
    WEBGL_DECLARE(drawArrays);
    WEBGL_DECLARE(drawElements);
    WEBGL_DECLARE(enable);
    WEBGL_DECLARE(enableVertexAttribArray);
    WEBGL_DECLARE(finish);
    WEBGL_DECLARE(flush);
    WEBGL_DECLARE(framebufferRenderbuffer);
    WEBGL_DECLARE(framebufferTexture2D);
    WEBGL_DECLARE(frontFace);
    WEBGL_DECLARE(generateMipmap);
    WEBGL_DECLARE(getActiveAttrib);
    WEBGL_DECLARE(getActiveUniform);
    WEBGL_DECLARE(getAttachedShaders);
    WEBGL_DECLARE(getAttribLocation);
    WEBGL_DECLARE(getBufferParameter);
    WEBGL_DECLARE(getContextAttributes);
    WEBGL_DECLARE(getError);
    WEBGL_DECLARE(getExtension);
    WEBGL_DECLARE(getFramebufferAttachmentParameter);
    WEBGL_DECLARE(getParameter);
    WEBGL_DECLARE(getProgramInfoLog);
    WEBGL_DECLARE(getProgramParameter);
    WEBGL_DECLARE(getRenderbufferParameter);
    WEBGL_DECLARE(getShaderInfoLog);
    WEBGL_DECLARE(getShaderParameter);
    WEBGL_DECLARE(getShaderPrecisionFormat);
    WEBGL_DECLARE(getShaderSource);
    WEBGL_DECLARE(getSupportedExtensions);
    WEBGL_DECLARE(getTexParameter);
    WEBGL_DECLARE(getUniform);
    WEBGL_DECLARE(getUniformLocation);
    WEBGL_DECLARE(getVertexAttrib);
    WEBGL_DECLARE(getVertexAttribOffset);
    WEBGL_DECLARE(hint);
    WEBGL_DECLARE(isBuffer);
    WEBGL_DECLARE(isContextLost);
    WEBGL_DECLARE(isEnabled);
    WEBGL_DECLARE(isFramebuffer);
    WEBGL_DECLARE(isProgram);
    WEBGL_DECLARE(isRenderbuffer);
    WEBGL_DECLARE(isShader);
    WEBGL_DECLARE(isTexture);
    WEBGL_DECLARE(lineWidth);
    WEBGL_DECLARE(linkProgram);
    WEBGL_DECLARE(pixelStorei);
    WEBGL_DECLARE(polygonOffset);
    WEBGL_DECLARE(readPixels);
    WEBGL_DECLARE(renderbufferStorage);
    WEBGL_DECLARE(sampleCoverage);
    WEBGL_DECLARE(scissor);
    WEBGL_DECLARE(shaderSource);
    WEBGL_DECLARE(stencilFunc);
    WEBGL_DECLARE(stencilFuncSeparate);
    WEBGL_DECLARE(stencilMask);
    WEBGL_DECLARE(stencilMaskSeparate);
    WEBGL_DECLARE(stencilOp);
    WEBGL_DECLARE(stencilOpSeparate);
    WEBGL_DECLARE(texImage2D);
    WEBGL_DECLARE(texParameterf);
    WEBGL_DECLARE(texParameteri);
    WEBGL_DECLARE(texSubImage2D);
    WEBGL_DECLARE(uniform1f);
    WEBGL_DECLARE(uniform1fv);
    WEBGL_DECLARE(uniform1i);
    WEBGL_DECLARE(uniform1iv);
    WEBGL_DECLARE(uniform2f);
    WEBGL_DECLARE(uniform2fv);
    WEBGL_DECLARE(uniform2i);
    WEBGL_DECLARE(uniform2iv);
    WEBGL_DECLARE(uniform3f);
    WEBGL_DECLARE(uniform3fv);
    WEBGL_DECLARE(uniform3i);
    WEBGL_DECLARE(uniform3iv);
    WEBGL_DECLARE(uniform4f);
    WEBGL_DECLARE(uniform4fv);
    WEBGL_DECLARE(uniform4i);
    WEBGL_DECLARE(uniform4iv);
    WEBGL_DECLARE(uniformMatrix2fv);
    WEBGL_DECLARE(uniformMatrix3fv);
    WEBGL_DECLARE(uniformMatrix4fv);
    WEBGL_DECLARE(useProgram);
    WEBGL_DECLARE(validateProgram);
    WEBGL_DECLARE(vertexAttrib1f);
    WEBGL_DECLARE(vertexAttrib1fv);
    WEBGL_DECLARE(vertexAttrib2f);
    WEBGL_DECLARE(vertexAttrib2fv);
    WEBGL_DECLARE(vertexAttrib3f);
    WEBGL_DECLARE(vertexAttrib3fv);
    WEBGL_DECLARE(vertexAttrib4f);
    WEBGL_DECLARE(vertexAttrib4fv);
    WEBGL_DECLARE(vertexAttribPointer);
    WEBGL_DECLARE(viewport);
#undef WEBGL_DECLARE

protected:
    JSWebGLRenderingContext();
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
