/*
 * Builds and manages an offscreen framebuffer with a colour texture and a depth (and, where
 * possible, stencil) renderbuffer. create loads the entry points, generates the names, has
 * allocate give both buffers storage, then attaches them and checks the result. resize reuses
 * allocate on the same names, so the attachments stay, and puts the caller's bindings back. The
 * function table must be in place before any object is made, because destroy, the binding keeper
 * and readPixels all work through it.
 */
#include "platform/GLFramebuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

namespace platform {

// Framebuffer-object entry points. OpenGL ES 2.0 has them in its core, OpenGL ES 1.1 under the same names with
// the suffix "OES" and the same enumerant values, so one table serves both.
struct GLFramebuffer::Functions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
};

namespace {

// Stores the address of name plus suffix in function, for example glGenFramebuffersOES on OpenGL
// ES 1.1. missing is written only on failure, and create chains the calls with &&, so it ends up
// naming the first entry point that was not found.
template <typename Function>
bool load(GLFramebuffer::ProcAddressLoader loader, const std::string& name, const char* suffix, Function& function,
          std::string& missing) {
    const std::string fullName = name + suffix;
    function = reinterpret_cast<Function>(loader(fullName.c_str()));
    if (function == nullptr) {
        missing = fullName;
    }
    return function != nullptr;
}

// Compares whole words of the space-separated list, because a plain substring search would also
// accept a longer extension name that merely contains this one. A null list counts as having no
// extensions.
bool hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) {
        return false;
    }
    std::istringstream words(extensions);
    std::string word;
    while (words >> word) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

// Restores the context's framebuffer binding when it goes out of scope.
class FramebufferBindingKeeper {
public:
    // Takes the bind function as an argument because its name depends on the OpenGL ES version;
    // the binding query is the same for both.
    explicit FramebufferBindingKeeper(PFNGLBINDFRAMEBUFFERPROC bind) : bind(bind), saved(0) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    }
    ~FramebufferBindingKeeper() { bind(GL_FRAMEBUFFER, static_cast<GLuint>(saved)); }

private:
    PFNGLBINDFRAMEBUFFERPROC bind;
    GLint saved;
};

} // namespace

GLFramebuffer::GLFramebuffer()
    : packedDepthStencil(false), framebuffer(0), colorTexture(0), depthStencilBuffer(0), width(0), height(0) {
}

// Defined here, where Functions is a complete type, because unique_ptr needs that to delete the
// table.
GLFramebuffer::~GLFramebuffer() = default;

bool GLFramebuffer::create(bool openGLES2, ProcAddressLoader loader, uint32 newWidth, uint32 newHeight,
                           std::string& error) {
    // Old objects go first, through the table they were made with, before that table is replaced
    // below.
    destroy();
    std::unique_ptr<Functions> loaded(new Functions());
    const char* suffix = openGLES2 ? "" : "OES";
    std::string missing;
    if (!(load(loader, "glGenFramebuffers", suffix, loaded->genFramebuffers, missing) &&
          load(loader, "glDeleteFramebuffers", suffix, loaded->deleteFramebuffers, missing) &&
          load(loader, "glBindFramebuffer", suffix, loaded->bindFramebuffer, missing) &&
          load(loader, "glFramebufferTexture2D", suffix, loaded->framebufferTexture2D, missing) &&
          load(loader, "glFramebufferRenderbuffer", suffix, loaded->framebufferRenderbuffer, missing) &&
          load(loader, "glCheckFramebufferStatus", suffix, loaded->checkFramebufferStatus, missing) &&
          load(loader, "glGenRenderbuffers", suffix, loaded->genRenderbuffers, missing) &&
          load(loader, "glDeleteRenderbuffers", suffix, loaded->deleteRenderbuffers, missing) &&
          load(loader, "glBindRenderbuffer", suffix, loaded->bindRenderbuffer, missing) &&
          load(loader, "glRenderbufferStorage", suffix, loaded->renderbufferStorage, missing))) {
        error = "The OpenGL ES driver has no " + missing + ", needed for framebuffer objects";
        return false;
    }
    // From here on destroy can do its work, so the failure paths below can rely on it.
    functions = std::move(loaded);
    // A loader such as eglGetProcAddress may answer with an address even for a function the driver
    // does not support, so finding the names is not proof enough on OpenGL ES 1.1.
    if (!openGLES2 && !hasExtension("GL_OES_framebuffer_object")) {
        error = "The OpenGL ES 1.1 driver lacks framebuffer objects (GL_OES_framebuffer_object)";
        return false;
    }
    // Without packed depth and stencil a framebuffer cannot have both in every driver: keep depth alone then.
    packedDepthStencil = hasExtension("GL_OES_packed_depth_stencil");

    // Errors left by earlier GL calls are dropped, so that they are not blamed on the framebuffer.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // Sampled one texel per pixel when a window shows it; clamping also makes a texture of any size complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    functions->genRenderbuffers(1, &depthStencilBuffer);
    functions->genFramebuffers(1, &framebuffer);
    // A generated name becomes a framebuffer object when it is first bound. The attachment calls
    // and the status check below act on this binding, which is also the one left in place on
    // success.
    functions->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0 || colorTexture == 0 || depthStencilBuffer == 0) {
        error = "The OpenGL ES driver gave no names for the default framebuffer";
        destroy();
        return false;
    }
    // Storage comes before the attachments: allocate binds the texture and the renderbuffer, and a
    // renderbuffer name must have been bound once before it can be attached.
    if (!allocate(newWidth, newHeight, error)) {
        destroy();
        return false;
    }
    functions->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    functions->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer);
    // One renderbuffer serves both attachment points when its format is packed; otherwise the
    // stencil attachment stays empty.
    if (packedDepthStencil) {
        functions->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    functions->bindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = functions->checkFramebufferStatus(GL_FRAMEBUFFER);
    // allocate ended with no error recorded, so an error here comes from the attaching and
    // unbinding calls after it.
    const GLenum glError = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || glError != GL_NO_ERROR) {
        std::ostringstream text;
        text << "The default framebuffer of " << newWidth << "x" << newHeight
             << " pixels cannot be made (framebuffer status 0x" << std::hex << status << ", OpenGL error 0x" << glError
             << ")";
        error = text.str();
        destroy();
        return false;
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // New storage has undefined contents. Clearing the stencil bit does no harm when there is no
    // stencil buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

bool GLFramebuffer::resize(uint32 newWidth, uint32 newHeight, uint32& framebufferStatus, std::string& error) {
    framebufferStatus = 0;
    if (framebuffer == 0) {
        error = "There is no default framebuffer to resize";
        return false;
    }
    if (newWidth == width && newHeight == height) {
        framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
        return true;
    }
    // allocate binds the texture and the renderbuffer and leaves them bound, so both bindings are
    // saved here and put back on success and failure alike.
    GLint savedTexture = 0;
    GLint savedRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    bool resized;
    {
        // The inner scope ends the keeper's life before resize returns, putting the caller's
        // framebuffer back even when allocate fails.
        FramebufferBindingKeeper keeper(functions->bindFramebuffer);
        functions->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        resized = allocate(newWidth, newHeight, error);
        const GLenum status = functions->checkFramebufferStatus(GL_FRAMEBUFFER);
        // The status is passed on only when the buffers got their storage; otherwise the 0 set at
        // the top stands, and allocate has already filled in error.
        if (resized) {
            framebufferStatus = status;
        }
        if (resized && status != GL_FRAMEBUFFER_COMPLETE) {
            std::ostringstream text;
            text << "The default framebuffer is not complete at " << newWidth << "x" << newHeight
                 << " pixels (framebuffer status 0x" << std::hex << status << ")";
            error = text.str();
            resized = false;
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    functions->bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer));
    return resized;
}

// Expects the names to exist and leaves both buffers bound for its callers to deal with. It
// neither attaches anything nor checks completeness; create and resize do that afterwards.
bool GLFramebuffer::allocate(uint32 newWidth, uint32 newHeight, std::string& error) {
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Both buffers have the same size, so the smaller limit holds for each side: with limits of
    // 8192 and 4096 the largest side is 4096. A size outside the range is refused before any
    // storage is touched.
    const uint32 largest = static_cast<uint32>(std::min(maxTexture, maxRenderbuffer));
    if (newWidth == 0 || newHeight == 0 || newWidth > largest || newHeight > largest) {
        std::ostringstream text;
        text << "The default framebuffer cannot be " << newWidth << "x" << newHeight
             << " pixels: each side must be from 1 to " << largest;
        error = text.str();
        return false;
    }
    // The error read after the two storage calls must be theirs alone, so older ones are drained
    // first.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(newWidth), static_cast<GLsizei>(newHeight), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    functions->bindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer);
    // The packed format holds 24 bits of depth and 8 of stencil per pixel; the fallback holds 16
    // bits of depth and no stencil.
    functions->renderbufferStorage(GL_RENDERBUFFER, packedDepthStencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16,
                                   static_cast<GLsizei>(newWidth), static_cast<GLsizei>(newHeight));
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        std::ostringstream text;
        text << "The default framebuffer's storage of " << newWidth << "x" << newHeight
             << " pixels cannot be had (OpenGL error 0x" << std::hex << glError << ")";
        error = text.str();
        return false;
    }
    width = newWidth;
    height = newHeight;
    return true;
}

void GLFramebuffer::destroy() {
    // Without a table create never got as far as making objects.
    if (!functions) {
        return;
    }
    if (framebuffer != 0) {
        functions->deleteFramebuffers(1, &framebuffer);
        // Zeroed names make a second call do nothing, and a zero framebuffer is also what makes
        // resize and readPixels turn back early. The function table itself is kept.
        framebuffer = 0;
    }
    if (depthStencilBuffer != 0) {
        functions->deleteRenderbuffers(1, &depthStencilBuffer);
        depthStencilBuffer = 0;
    }
    if (colorTexture != 0) {
        glDeleteTextures(1, &colorTexture);
        colorTexture = 0;
    }
    width = 0;
    height = 0;
}

uint32 GLFramebuffer::getName() const {
    return framebuffer;
}

uint32 GLFramebuffer::getColorTexture() const {
    return colorTexture;
}

uint32 GLFramebuffer::getWidth() const {
    return width;
}

uint32 GLFramebuffer::getHeight() const {
    return height;
}

// Reads the whole framebuffer into one buffer and copies it row by row into another in reverse
// order. The result is empty when there is no framebuffer.
std::vector<uint8> GLFramebuffer::readPixels() const {
    if (framebuffer == 0) {
        return std::vector<uint8>();
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8> bottomUp(rowBytes * height);
    GLint savedAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    {
        FramebufferBindingKeeper keeper(functions->bindFramebuffer);
        functions->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // bottomUp has no room for padding between rows. With an alignment of 8, a width of 3
        // would make GL place its 12-byte rows 16 bytes apart and write past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                     bottomUp.data());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
    // GL's first row is the bottom one.
    std::vector<uint8> topDown(bottomUp.size());
    for (uint32 row = 0; row < height; ++row) {
        // With a height of 3, rows 0, 1 and 2 come from GL rows 2, 1 and 0.
        std::memcpy(&topDown[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    }
    return topDown;
}

} // namespace platform
