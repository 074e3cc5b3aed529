#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLDEFINITIONSHELPER_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLDEFINITIONSHELPER_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/JSObjectTemplate.h"
#include "com/tessarine/service/js/core/WebGLStorage.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class JSWebGLDefinitionsHelper
 The names and GL finalizers of the WebGL object classes, and those classes
 (the typedefs below). Each finalizer deletes the GL object named by the
 wrapper's value when the value is not 0, and only while the application's
 GL context is current: a finalizer may run inside the engine's collection
 or while the global context ends, and a name means nothing, or another
 object, outside the context that made it. A name that cannot be deleted
 then is logged at DEBUG and forgotten (its context took it along). GL
 errors are ignored. The wrappers of buffers, textures and renderbuffers
 hold the budget of their storage (WebGLStorage).

 Deleting an object does the same whether the script deletes it or its
 wrapper is collected: the delete functions below serve both. Main thread
 only.
*/
class JSWebGLDefinitionsHelper {
public:
    static const char WebGLProgram[];
    static const char WebGLShader[];
    static const char WebGLBuffer[];
    static const char WebGLFramebuffer[];
    static const char WebGLRenderbuffer[];
    static const char WebGLTexture[];
    static const char WebGLUniformLocation[];
    static const char WebGLActiveInfo[];
    static const char WebGLShaderPrecisionFormat[];

    /*! glDeleteProgram of the wrapper's name. */
    static void WebGLProgramDestructor(JSObjectRef object);
    /*! glDeleteShader of the wrapper's name. */
    static void WebGLShaderDestructor(JSObjectRef object);
    /*! glDeleteBuffers of the wrapper's name. */
    static void WebGLBufferDestructor(JSObjectRef object);
    /*! glDeleteFramebuffers of the wrapper's name. */
    static void WebGLFramebufferDestructor(JSObjectRef object);
    /*! glDeleteRenderbuffers of the wrapper's name. */
    static void WebGLRenderbufferDestructor(JSObjectRef object);
    /*! glDeleteTextures of the wrapper's name. */
    static void WebGLTextureDestructor(JSObjectRef object);

    /*
     The deletes of each kind, by the script (ctx its context) or at the
     wrapper's collection (ctx null, see WebGLObjectHolders): each deletes
     name, which GL unbinds everywhere, and lets wrapper's holders go.
    */
    /*!
     Deletes program name, and what draws know of it; the program WebGL uses
     goes once WebGL uses another (WebGLStateDefender::deleteProgram).
    */
    static void deleteProgram(uint32 name, JSContextRef ctx, JSObjectRef wrapper);
    static void deleteBuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper);
    /*! Deletes framebuffer name, which lets go of what it had attached. */
    static void deleteFramebuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper);
    /*!
     Deletes texture or renderbuffer name. GL detaches it from the
     framebuffer bound now; the other framebuffers it is attached to keep it,
     and its storage, until they let go of it.
    */
    static void deleteTexture(uint32 name, JSContextRef ctx, JSObjectRef wrapper);
    static void deleteRenderbuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper);
};

typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLProgram, uint32, JSWebGLDefinitionsHelper::WebGLProgramDestructor>
    JSWebGLProgram;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLShader, uint32, JSWebGLDefinitionsHelper::WebGLShaderDestructor>
    JSWebGLShader;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLBuffer, uint32, JSWebGLDefinitionsHelper::WebGLBufferDestructor,
                         SPWebGLStorage>
    JSWebGLBuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLFramebuffer, uint32,
                         JSWebGLDefinitionsHelper::WebGLFramebufferDestructor>
    JSWebGLFramebuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLRenderbuffer, uint32,
                         JSWebGLDefinitionsHelper::WebGLRenderbufferDestructor, SPWebGLStorage>
    JSWebGLRenderbuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLTexture, uint32,
                         JSWebGLDefinitionsHelper::WebGLTextureDestructor, SPWebGLStorage>
    JSWebGLTexture;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLUniformLocation, int32, JSObjectTemplateEmptyFinalizer>
    JSWebGLUniformLocation;
// The two query records carry no private data: plain objects of their class with ordinary properties.
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLActiveInfo, uint32, JSObjectTemplateEmptyFinalizer>
    JSWebGLActiveInfo;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLShaderPrecisionFormat, uint32, JSObjectTemplateEmptyFinalizer>
    JSWebGLShaderPrecisionFormat;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
