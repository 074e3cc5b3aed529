#ifndef COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLDEFINITIONSHELPER_H
#define COM_TESSARINE_SERVICE_JS_CORE_JSWEBGLDEFINITIONSHELPER_H

#include <JavaScriptCore/JavaScript.h>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/service/js/core/JSObjectTemplate.h"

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
 errors are ignored. Main thread only.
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
};

typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLProgram, uint32, JSWebGLDefinitionsHelper::WebGLProgramDestructor>
    JSWebGLProgram;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLShader, uint32, JSWebGLDefinitionsHelper::WebGLShaderDestructor>
    JSWebGLShader;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLBuffer, uint32, JSWebGLDefinitionsHelper::WebGLBufferDestructor>
    JSWebGLBuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLFramebuffer, uint32,
                         JSWebGLDefinitionsHelper::WebGLFramebufferDestructor>
    JSWebGLFramebuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLRenderbuffer, uint32,
                         JSWebGLDefinitionsHelper::WebGLRenderbufferDestructor>
    JSWebGLRenderbuffer;
typedef JSObjectTemplate<JSWebGLDefinitionsHelper::WebGLTexture, uint32, JSWebGLDefinitionsHelper::WebGLTextureDestructor>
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
