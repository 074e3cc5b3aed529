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

bool isMainGLContextCurrent() {
    const auto application = com::tessarine::core::framework::Application::getInstance();
    const auto glContext = application ? application->getGLContext() : nullptr;
    return glContext && glContext->isCurrent();
}

// Deletes the name held by object's data with deleteName, when there is one and the main GL context is current.
// deleteName is given the name and the object's data.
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
    deleteName(name, data);
}

// A texture or renderbuffer deleted: GL detaches it from the framebuffer bound now (which may be the 2D renderer's
// while a collection runs), and no binding names its storage any more.
void detachDeleted(const WebGLStorage* storage) {
    if (storage == nullptr) {
        return;
    }
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const SPWebGLAttachments bound = webGLStateDefender.storageBindings().framebuffer(static_cast<uint32>(framebuffer));
    if (bound) {
        bound->detach(storage);
    }
    webGLStateDefender.storageBindings().forget(storage);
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

void JSWebGLDefinitionsHelper::deleteProgram(uint32 name) {
    glDeleteProgram(name);
    webGLStateDefender.drawRanges().forgetProgram(name);
}

void JSWebGLDefinitionsHelper::deleteBuffer(uint32 name, const WebGLStorage* storage) {
    // GL unbinds a deleted buffer from the arrays: they would read client memory, which draws must see.
    glDeleteBuffers(1, &name);
    webGLStateDefender.forgetBuffer(name);
    webGLStateDefender.drawRanges().forgetBuffer(name);
    if (storage != nullptr) {
        webGLStateDefender.storageBindings().forget(storage);
    }
}

void JSWebGLDefinitionsHelper::deleteFramebuffer(uint32 name) {
    glDeleteFramebuffers(1, &name);
}

void JSWebGLDefinitionsHelper::deleteTexture(uint32 name, const WebGLStorage* storage) {
    glDeleteTextures(1, &name);
    webGLStateDefender.forgetTexture(name);
    detachDeleted(storage);
}

void JSWebGLDefinitionsHelper::deleteRenderbuffer(uint32 name, const WebGLStorage* storage) {
    glDeleteRenderbuffers(1, &name);
    detachDeleted(storage);
}

void JSWebGLDefinitionsHelper::WebGLProgramDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLProgram>(object, WebGLProgram, [](GLuint name, const void*) { deleteProgram(name); });
}

void JSWebGLDefinitionsHelper::WebGLShaderDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLShader>(object, WebGLShader, [](GLuint name, const void*) { glDeleteShader(name); });
}

void JSWebGLDefinitionsHelper::WebGLBufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLBuffer>(object, WebGLBuffer, [](GLuint name, const JSWebGLBuffer::PrivateData* data) {
        deleteBuffer(name, data->holds.get());
    });
}

void JSWebGLDefinitionsHelper::WebGLFramebufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLFramebuffer>(object, WebGLFramebuffer,
                                       [](GLuint name, const void*) { deleteFramebuffer(name); });
}

void JSWebGLDefinitionsHelper::WebGLRenderbufferDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLRenderbuffer>(
        object, WebGLRenderbuffer,
        [](GLuint name, const JSWebGLRenderbuffer::PrivateData* data) { deleteRenderbuffer(name, data->holds.get()); });
}

void JSWebGLDefinitionsHelper::WebGLTextureDestructor(JSObjectRef object) {
    deleteHeldName<JSWebGLTexture>(object, WebGLTexture, [](GLuint name, const JSWebGLTexture::PrivateData* data) {
        deleteTexture(name, data->holds.get());
    });
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
