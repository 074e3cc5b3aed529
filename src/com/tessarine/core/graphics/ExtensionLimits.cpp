/*
 * Reads the current GL context's sample and texture size limits once, at construction, and keeps
 * them as plain values, while extension names are looked up in the context's string at each call.
 */
#include "com/tessarine/core/graphics/ExtensionLimits.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

const int32 DEFAULT_MAX_TEXTURE_SIZE = 2048;
const float32 MAX_SUPER_SAMPLING = 8.0f;

} // namespace

ExtensionLimits::ExtensionLimits(bool multisampledFramebuffers)
    : maxSamples(0), maxSuperSampling(MAX_SUPER_SAMPLING), maxTextureSize(0) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    QPLX_LOG_DEBUG("Extensions %s", extensions != nullptr ? extensions : "");
    if (multisampledFramebuffers) {
        // GL leaves the variable untouched when it rejects a query, so starting from 0 makes an
        // unknown enum read as no multisampling; textureSize below likewise falls back to 2048.
        GLint samples = 0;
        // OpenGL ES 3.0's GL_MAX_SAMPLES has the APPLE extension's value.
        glGetIntegerv(GL_MAX_SAMPLES_APPLE, &samples);
        maxSamples = samples > 0 ? samples : 0;
    }
    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    maxTextureSize = textureSize > 0 ? textureSize : DEFAULT_MAX_TEXTURE_SIZE;
}

bool ExtensionLimits::hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, name) != nullptr;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
