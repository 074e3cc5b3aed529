#include "com/tessarine/service/js/core/JSWebGLDefinitionsHelper.h"

#include <GLES2/gl2.h>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/GLContext.h"
#include "com/tessarine/service/js/core/WebGLDrawRanges.h"
#include "com/tessarine/service/js/core/WebGLMemoryCharges.h"
#include "com/tessarine/service/js/core/WebGLStateDefender.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

bool isMainGLContextCurrent() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto glContext = application ? application->getGLContext() : nullptr;
    return glContext && glContext->isCurrent();
}

// Deletes the name held by object's data with deleteName, when there is one and the main GL context is current.
template <typename Wrapper, typename Delete>
void deleteHeldName(JSObjectRef object, const char* kind, const Delete& deleteName) {
    const auto* data = Wrapper::getFinalizedData(object);
    const GLuint name = data != nullptr ? data->value : 0;
    if (name == 0) {
        return;
    }
    if (!isMainGLContextCurrent()) {
        QPLX_LOG_DEBUG_MODULE("JS", "%s %u not deleted: its GL context is not current", kind, name);
        return;
    }
    deleteName(name);
}

// The storage of the object's name gives the game's memory budget back: without the GL context it is gone too.
template <typename Wrapper> void forgetStorage(JSObjectRef object, WebGLMemoryCharges::Kind kind) {
    const auto* data = Wrapper::getFinalizedData(object);
    if (data != nullptr && data->value != 0) {
        webGLStateDefender.memoryCharges().forget(kind, data->value);
    }
}

} // namespace

const char JSWebGLDefinitionsHelper::WebGLProgram[] = "WebGLProgram";
const char JSWebGLDefinitionsHelper::WebGLShader[] = "WebGLShader";
const char JSWebGLDefinitionsHelper::WebGLBuffer[] = "WebGLBuffer";
const char JSWebGLDefinitionsHelper::WebGLFramebuffer[] = "WebGLFramebuffer";
const char JSWebGLDefinitionsHelper::WebGLRenderbuffer[] = "WebGLRenderbuffer";
const char JSWebGLDefinitionsHelper::WebGLTexture[] = "WebGLTexture";
const char JSWebGLDefinitionsHelper::WebGLUniformLocation[] = "WebGLUniformLocation";
const char JSWebGLDefinitionsHelper::WebGLActiveInfo[] = "WebGLActiveInfo";
const char JSWebGLDefinitionsHelper::WebGLShaderPrecisionFormat[] = "WebGLShaderPrecisionFormat";

void JSWebGLDefinitionsHelper::WebGLProgramDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLProgram>(object, WebGLProgram, [](GLuint name) {
        glDeleteProgram(name);
        webGLStateDefender.drawRanges().forgetProgram(name);
    });
}

void JSWebGLDefinitionsHelper::WebGLShaderDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLShader>(object, WebGLShader, [](GLuint name) { glDeleteShader(name); });
}

void JSWebGLDefinitionsHelper::WebGLBufferDestructor(JSObjectRef object) {
    forgetStorage<JSWebGLBuffer>(object, WebGLMemoryCharges::BUFFER);
    // GL unbinds a deleted buffer from the arrays: they would read client memory, which draws must see.
    deleteHeldName<JSWebGLBuffer>(object, WebGLBuffer, [](GLuint name) {
        glDeleteBuffers(1, &name);
        webGLStateDefender.forgetBuffer(name);
        webGLStateDefender.drawRanges().forgetBuffer(name);
    });
}

void JSWebGLDefinitionsHelper::WebGLFramebufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLFramebuffer>(object, WebGLFramebuffer, [](GLuint name) { glDeleteFramebuffers(1, &name); });
}

void JSWebGLDefinitionsHelper::WebGLRenderbufferDestructor(JSObjectRef object) {
    forgetStorage<JSWebGLRenderbuffer>(object, WebGLMemoryCharges::RENDERBUFFER);
    deleteHeldName<JSWebGLRenderbuffer>(object, WebGLRenderbuffer,
                                        [](GLuint name) { glDeleteRenderbuffers(1, &name); });
}

void JSWebGLDefinitionsHelper::WebGLTextureDestructor(JSObjectRef object) {
    forgetStorage<JSWebGLTexture>(object, WebGLMemoryCharges::TEXTURE);
    deleteHeldName<JSWebGLTexture>(object, WebGLTexture, [](GLuint name) { glDeleteTextures(1, &name); });
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
