/*
 * Deletes GL objects and clears what webGLStateDefender remembers about them. When the engine
 * collects a wrapper, its destructor hands the wrapper type and a delete function to
 * deleteHeldName, which reads the GL name, makes sure the main context is current and runs the
 * function. Apart from shaders, the delete functions also update the shared records, so that these
 * do not outlive the GL object.
 */
#include "com/tessarine/service/js/core/JSWebGLDefinitionsHelper.h"

#include <GLES2/gl2.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/service/js/core/WebGLDrawRanges.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// False without an application or a GL context as well, so callers need only this one test.
bool isMainGLContextCurrent() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto glContext = application ? application->getGLContext() : nullptr;
    return glContext && glContext->isCurrent();
}

// Deletes the name held by object's data with deleteName (given the name and object) when there is one and the main
// GL context is current. The object is being collected: nothing of the engine may be called.
template <typename Wrapper, typename Delete>
void deleteHeldName(JSObjectRef object, const char* kind, const Delete& deleteName) {
    const auto* data = Wrapper::getFinalizedData(object);
    // GL uses 0 for "no object", so a missing record and an empty one take the same way out.
    const GLuint name = data != nullptr ? data->value : 0;
    if (name == 0) {
        return;
    }
    // GL calls act on whatever context is current, and the same number may name a different object
    // there.
    if (!isMainGLContextCurrent()) {
        QPLX_LOG_DEBUG_MODULE("JS", "%s %u not deleted: its GL context is not current", kind, name);
        return;
    }
    // The context is null because JavaScriptCore does not allow a finalizer to make calls that
    // need one. The delete functions must therefore cope with a null ctx and pass it on.
    deleteName(name, nullptr, object);
}

// The framebuffer GL has bound now, which may be the 2D renderer's while a collection runs.
uint32 boundFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<uint32>(framebuffer);
}

} // namespace

// The destructors below pass these names on as the kind shown in the log message.
const char JSWebGLDefinitionsHelper::WebGLProgram[] = "WebGLProgram";
const char JSWebGLDefinitionsHelper::WebGLShader[] = "WebGLShader";
const char JSWebGLDefinitionsHelper::WebGLBuffer[] = "WebGLBuffer";
const char JSWebGLDefinitionsHelper::WebGLFramebuffer[] = "WebGLFramebuffer";
const char JSWebGLDefinitionsHelper::WebGLRenderbuffer[] = "WebGLRenderbuffer";
const char JSWebGLDefinitionsHelper::WebGLTexture[] = "WebGLTexture";
const char JSWebGLDefinitionsHelper::WebGLUniformLocation[] = "WebGLUniformLocation";
const char JSWebGLDefinitionsHelper::WebGLActiveInfo[] = "WebGLActiveInfo";
const char JSWebGLDefinitionsHelper::WebGLShaderPrecisionFormat[] = "WebGLShaderPrecisionFormat";

void JSWebGLDefinitionsHelper::deleteProgram(uint32 name, JSContextRef ctx, JSObjectRef wrapper) {
    // The state defender deletes the program itself; there is no direct GL call here, unlike in
    // the other delete functions.
    webGLStateDefender.deleteProgram(name);
    webGLStateDefender.objectHolders().deleted(ctx, wrapper, 0);
}

void JSWebGLDefinitionsHelper::deleteBuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper) {
    // GL unbinds a deleted buffer from the arrays: they would read client memory, which draws must see.
    glDeleteBuffers(1, &name);
    // GL may give a deleted name to a new buffer, so records kept under the old one must go, or
    // they would be taken for the new buffer's.
    webGLStateDefender.forgetBuffer(name);
    webGLStateDefender.drawRanges().forgetBuffer(name);
    webGLStateDefender.objectHolders().deleted(ctx, wrapper, 0);
}

void JSWebGLDefinitionsHelper::deleteFramebuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper) {
    glDeleteFramebuffers(1, &name);
    webGLStateDefender.objectHolders().deleted(ctx, wrapper, 0);
    // A framebuffer can itself hold textures and renderbuffers, so besides its wrapper, the
    // records kept under its name are reported as ended.
    webGLStateDefender.objectHolders().framebufferDeleted(ctx, name);
}

void JSWebGLDefinitionsHelper::deleteTexture(uint32 name, JSContextRef ctx, JSObjectRef wrapper) {
    // GL detaches a deleted texture from the bound framebuffer only. If it is attached to
    // framebuffers 3 and 5 while 3 is bound, 5 keeps it, so the holders must learn which one was
    // bound.
    const uint32 framebuffer = boundFramebuffer();
    glDeleteTextures(1, &name);
    webGLStateDefender.forgetTexture(name);
    webGLStateDefender.objectHolders().deleted(ctx, wrapper, framebuffer);
}

void JSWebGLDefinitionsHelper::deleteRenderbuffer(uint32 name, JSContextRef ctx, JSObjectRef wrapper) {
    // Attachments of renderbuffers follow the same rule as those of textures, hence the same
    // query.
    const uint32 framebuffer = boundFramebuffer();
    glDeleteRenderbuffers(1, &name);
    webGLStateDefender.objectHolders().deleted(ctx, wrapper, framebuffer);
}

void JSWebGLDefinitionsHelper::WebGLProgramDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLProgram>(object, WebGLProgram, deleteProgram);
}

void JSWebGLDefinitionsHelper::WebGLShaderDestructor(JSObjectRef object) {
    // The shader needs no update of the shared records, so the context and wrapper are ignored. GL
    // itself keeps a deleted shader until no program has it attached.
    deleteHeldName<JSWebGLShader>(object, WebGLShader,
                                  [](GLuint name, JSContextRef, JSObjectRef) { glDeleteShader(name); });
}

void JSWebGLDefinitionsHelper::WebGLBufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLBuffer>(object, WebGLBuffer, deleteBuffer);
}

void JSWebGLDefinitionsHelper::WebGLFramebufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLFramebuffer>(object, WebGLFramebuffer, deleteFramebuffer);
}

void JSWebGLDefinitionsHelper::WebGLRenderbufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLRenderbuffer>(object, WebGLRenderbuffer, deleteRenderbuffer);
}

void JSWebGLDefinitionsHelper::WebGLTextureDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLTexture>(object, WebGLTexture, deleteTexture);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
