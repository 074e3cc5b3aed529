/*
 * Lets WebGL and the 2D renderer share one GL context by remembering WebGL's bindings, arrays and
 * viewport and swapping them in and out. The setters record what scripts do, in the order they do
 * it, since a texture or array pointer is stored against the unit or buffer current at that
 * moment. handBackGLState takes GL from WebGL's state to what the 2D renderer expects, and
 * restoreWebGLState brings it back, each leaving the record of bindings in place for the next
 * switch. Fixed-function state goes through the pipeline member in the same two steps. reset
 * starts a new context and registers this object as the graphics context's delegate.
 */
#include "com/tessarine/service/js/core/WebGLStateDefender.h"

#include <GLES2/gl2.h>

#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::numberCast;
using com::tessarine::core::Rectangle;
using com::tessarine::core::graphics::GraphicsContext;

namespace {

// The arrays the 2D renderer draws with.
const uint32 rendererArrays = 3;

} // namespace

// Built during static initialisation, before a GL context can be relied on. The constructor body
// and the pipeline's constructor make no GL calls; reset brings GL into line later.
WebGLStateDefender webGLStateDefender;

WebGLStateDefender::WebGLStateDefender()
    : clearMask(0), packAlignment(4), unpackAlignment(4), pipeline(), program(0), programDeleted(false), texture(0),
      textureTarget(GL_TEXTURE_2D), activeTexture(0), framebuffer(0), arrayBuffer(0), elementArrayBuffer(0),
      vertexAttribArrays(), viewport(0, 0, 0, 0), unit0Texture2D(0), unit0TextureCubeMap(0), arraysVersion(0) {
    vertexAttribArrays.max_load_factor(1.0f);
}

WebGLStateDefender::~WebGLStateDefender() {
    // The graphics context would otherwise call a keeper that is gone.
    if (GraphicsContext::externalRendererDelegate == this) {
        GraphicsContext::externalRendererDelegate = nullptr;
    }
}

void WebGLStateDefender::applyViewport() const {
    glViewport(numberCast<GLint>(viewport.origin.x), numberCast<GLint>(viewport.origin.y),
               numberCast<GLsizei>(viewport.size.width), numberCast<GLsizei>(viewport.size.height));
}

bool WebGLStateDefender::isUnit0() const {
    // activeTexture holds a GL enum such as GL_TEXTURE0 + 2, not a plain index. Zero is its value
    // before the first reset and counts as unit 0.
    return activeTexture == 0 || activeTexture == GL_TEXTURE0;
}

// The lookup inserts a false entry for a missing index, so it is not const and must not run while
// the map is being iterated. It is called here for indices 0 to 2, so entries from 3 up exist only
// while enabled; the loops that skip the value test rely on that.
bool WebGLStateDefender::isArrayEnabled(uint32 index) {
    return vertexAttribArrays[index];
}

void WebGLStateDefender::reset(uint32 newFramebuffer, const Rectangle& newViewport) {
    GraphicsContext::notifyExternalGLStateChanged();
    GraphicsContext::externalRendererDelegate = this;
    viewport = newViewport;
    applyViewport();
    // The scissor box starts out covering the viewport, so it has to be taken after viewport is
    // assigned.
    const int32 scissorBox[4] = {numberCast<int32>(viewport.origin.x), numberCast<int32>(viewport.origin.y),
                                 numberCast<int32>(viewport.size.width), numberCast<int32>(viewport.size.height)};
    pipeline.reset(scissorBox);
    packAlignment = unpackAlignment = 4;
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    arrayBuffer = elementArrayBuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, newFramebuffer);
    framebuffer = newFramebuffer;
    glBindTexture(GL_TEXTURE_2D, 0);
    texture = 0;
    textureTarget = GL_TEXTURE_2D;
    unit0Texture2D = unit0TextureCubeMap = 0;
    glActiveTexture(GL_TEXTURE0);
    activeTexture = GL_TEXTURE0;
    // The previous script context's program is deleted, or its name already another's.
    glUseProgram(0);
    setProgram(0);
    for (uint32 index = 0; index < rendererArrays; ++index) {
        glDisableVertexAttribArray(index);
        vertexAttribArrays[index] = false;
    }
    // Arrays above the renderer's are disabled in GL and dropped from the map. erase returns the
    // next entry, so the iterator advances in just one branch.
    for (auto entry = vertexAttribArrays.begin(); entry != vertexAttribArrays.end();) {
        if (entry->first >= rendererArrays) {
            glDisableVertexAttribArray(entry->first);
            entry = vertexAttribArrays.erase(entry);
        } else {
            ++entry;
        }
    }
    for (AttribPointer& pointer : attribPointers) {
        pointer = AttribPointer();
    }
    ++arraysVersion;
}

void WebGLStateDefender::setRenderTarget(uint32 newFramebuffer, const Rectangle& newViewport) {
    framebuffer = newFramebuffer;
    viewport = newViewport;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    applyViewport();
    // With WebGL already active, the framebuffer and viewport are all that change. Otherwise the
    // whole of its state has to be brought in, on top of the target recorded above.
    if (!GraphicsContext::isExternalRendererActive()) {
        restoreWebGLState();
    }
}

void WebGLStateDefender::retargetFramebuffer(uint32 oldFramebuffer, uint32 newFramebuffer) {
    // Nothing to do unless WebGL is drawing to the framebuffer being replaced. While the 2D
    // renderer is active the new name is just recorded, and restoreWebGLState binds it later.
    if (framebuffer != oldFramebuffer || oldFramebuffer == newFramebuffer) {
        return;
    }
    framebuffer = newFramebuffer;
    if (GraphicsContext::isExternalRendererActive()) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
}

// Expects GL as handBackGLState and the 2D drawing leave it, with unit 0 active and arrays 0 to 2
// enabled. The framebuffer is bound first so that an owed clear lands in it, and the clear comes
// before pipeline.restore because WebGL's scissor box and write masks would limit it.
void WebGLStateDefender::restoreWebGLState() {
    GraphicsContext::notifyExternalGLStateChanged();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The frame's clear, as a new drawing buffer's, whatever masks WebGL set: GL holds the 2D baseline here, but
    // for the stencil write mask, which the 2D drawing sets only for itself.
    if (clearMask != 0 && WebGLFrameFlags::clearOwed) {
        glStencilMask(0xFFFFFFFFu);
        glClear(clearMask);
        // Dropped once done, so a later switch back to WebGL keeps what has been drawn until a
        // clear is owed again.
        WebGLFrameFlags::clearOwed = false;
    }
    pipeline.restore();
    glUseProgram(program);
    // The 2D renderer draws on unit 0, active after the hand-back: put back what WebGL bound there.
    glBindTexture(GL_TEXTURE_2D, unit0Texture2D);
    if (unit0TextureCubeMap != 0) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, unit0TextureCubeMap);
    }
    // The 2D renderer also re-points arrays 0 to 2.
    bool arrayBufferMoved = false;
    for (uint32 index = 0; index < rendererArrays; ++index) {
        const AttribPointer& pointer = attribPointers[index];
        if (pointer.set && pointer.buffer != 0) {
            // glVertexAttribPointer ties an array to the buffer bound at the time of the call, so
            // each pointer's own buffer must be bound first.
            glBindBuffer(GL_ARRAY_BUFFER, pointer.buffer);
            glVertexAttribPointer(index, pointer.size, pointer.type, pointer.normalized ? GL_TRUE : GL_FALSE,
                                  pointer.stride, reinterpret_cast<const void*>(static_cast<intptr_t>(pointer.offset)));
            arrayBufferMoved = true;
        }
    }
    // The loop above may leave another buffer bound. If WebGL had 0 bound and array 1 reads from
    // buffer 5, binding 0 again is still needed.
    if (arrayBuffer != 0 || arrayBufferMoved) {
        glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    }
    if (elementArrayBuffer != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementArrayBuffer);
    }
    applyViewport();
    // A new canvas's depth and stencil buffer is bound by the 2D drawing; both set their pixel alignments.
    glBindRenderbuffer(GL_RENDERBUFFER, holders.at(WebGLObjectHolders::RENDERBUFFER).name);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    // Must come after the unit 0 textures are bound, or they would land on WebGL's active unit
    // instead.
    if (!isUnit0()) {
        glActiveTexture(activeTexture);
    }
    for (uint32 index = 0; index < rendererArrays; ++index) {
        if (!isArrayEnabled(index)) {
            glDisableVertexAttribArray(index);
        }
    }
    for (const auto& entry : vertexAttribArrays) {
        if (entry.first >= rendererArrays) {
            glEnableVertexAttribArray(entry.first);
        }
    }
}

// With arrays 0 and 4 enabled by WebGL, this enables 1 and 2 and disables 4; restoreWebGLState
// later disables 1 and 2 and enables 4. The map keeps WebGL's view throughout.
void WebGLStateDefender::handBackGLState() {
    for (uint32 index = 0; index < rendererArrays; ++index) {
        if (!isArrayEnabled(index)) {
            glEnableVertexAttribArray(index);
        }
    }
    for (const auto& entry : vertexAttribArrays) {
        if (entry.first >= rendererArrays) {
            glDisableVertexAttribArray(entry.first);
        }
    }
    pipeline.handBack();
    if (arrayBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (elementArrayBuffer != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (!isUnit0()) {
        // restoreWebGLState counts on this when it rebinds the unit 0 textures without selecting a
        // unit.
        glActiveTexture(GL_TEXTURE0);
    }
}

void WebGLStateDefender::restoreGLState() {
    handBackGLState();
}

// Completes a deletion that deleteProgram put off, once a different program takes over. If program
// 3 is marked deleted, setting 3 again keeps it alive and setting 4 deletes it.
void WebGLStateDefender::setProgram(uint32 newProgram) {
    if (programDeleted && newProgram != program) {
        // No longer in use: GL deletes it now.
        glDeleteProgram(program);
        ranges.forgetProgram(program);
        programDeleted = false;
    }
    program = newProgram;
    ++arraysVersion;
}

// Ends a put-off deletion without waiting for another program. With glCurrent false the GL call is
// skipped, but the ranges and the mark are still dropped.
void WebGLStateDefender::endDeletedProgram(bool glCurrent) {
    if (!programDeleted) {
        return;
    }
    if (glCurrent) {
        glDeleteProgram(program);
    }
    ranges.forgetProgram(program);
    programDeleted = false;
}

void WebGLStateDefender::deleteProgram(uint32 deleted) {
    if (deleted == 0) {
        return;
    }
    if (deleted == program) {
        // GL would delete a current program as soon as the 2D renderer switched to its own, and
        // restoreWebGLState could not use it again. The GL call is therefore held back until
        // setProgram or endDeletedProgram.
        programDeleted = true;
        return;
    }
    glDeleteProgram(deleted);
    ranges.forgetProgram(deleted);
}

void WebGLStateDefender::setTexture(uint32 target, uint32 newTexture) {
    texture = newTexture;
    textureTarget = target;
    // Unit 0 is the one the 2D renderer binds over, so its two bindings are kept separately for
    // restoreWebGLState. The recorded active unit must be up to date before this is called.
    if (isUnit0()) {
        if (target == GL_TEXTURE_2D) {
            unit0Texture2D = newTexture;
        } else if (target == GL_TEXTURE_CUBE_MAP) {
            unit0TextureCubeMap = newTexture;
        }
    }
}

void WebGLStateDefender::setActiveTexture(uint32 unit) {
    activeTexture = unit;
}

void WebGLStateDefender::setBuffer(uint32 target, uint32 buffer) {
    if (target == GL_ARRAY_BUFFER) {
        arrayBuffer = buffer;
    } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
        elementArrayBuffer = buffer;
    }
}

void WebGLStateDefender::setFramebuffer(uint32 newFramebuffer) {
    framebuffer = newFramebuffer;
}

void WebGLStateDefender::setViewport(const Rectangle& newViewport) {
    viewport = newViewport;
}

void WebGLStateDefender::setVertexAttribArrayEnabled(uint32 index, bool enabled) {
    ++arraysVersion;
    if (enabled) {
        vertexAttribArrays[index] = true;
    } else {
        // Erased rather than set to false, so that an index of 3 or more in the map means an
        // enabled array.
        vertexAttribArrays.erase(index);
    }
}

void WebGLStateDefender::setVertexAttribPointer(uint32 index, int32 size, uint32 type, bool normalized, int32 stride,
                                                int32 offset) {
    // Pointers beyond the record's fixed size are ignored, without raising arraysVersion.
    if (index >= maxAttribs) {
        return;
    }
    ++arraysVersion;
    AttribPointer& pointer = attribPointers[index];
    pointer.set = true;
    // Captures the buffer bound now, as GL does; a later setBuffer does not move the array.
    pointer.buffer = arrayBuffer;
    pointer.size = size;
    pointer.type = type;
    pointer.normalized = normalized;
    pointer.stride = stride;
    pointer.offset = offset;
}

// Clears the name wherever it is recorded, so that restoreWebGLState does not bind it again: in
// GLES2, binding a deleted name creates a new, empty object. Zero is ignored because it already
// stands for no buffer.
void WebGLStateDefender::forgetBuffer(uint32 buffer) {
    if (buffer == 0) {
        return;
    }
    ++arraysVersion;
    if (arrayBuffer == buffer) {
        arrayBuffer = 0;
    }
    if (elementArrayBuffer == buffer) {
        elementArrayBuffer = 0;
    }
    for (AttribPointer& pointer : attribPointers) {
        if (pointer.buffer == buffer) {
            pointer.buffer = 0; // GL reverts the array to client memory
        }
    }
}

void WebGLStateDefender::forgetTexture(uint32 deleted) {
    if (deleted == 0) {
        return;
    }
    // The latest binding and the unit 0 copies can name the same texture, so each is checked on
    // its own.
    if (texture == deleted) {
        texture = 0;
    }
    if (unit0Texture2D == deleted) {
        unit0Texture2D = 0;
    }
    if (unit0TextureCubeMap == deleted) {
        unit0TextureCubeMap = 0;
    }
}

// False if an enabled array within both attribCount and maxAttribs has no buffer, including one
// whose buffer was deleted. With attribCount 8, an entry for index 9 is passed over. The value is
// tested because isArrayEnabled leaves false entries behind.
bool WebGLStateDefender::enabledArraysHaveBuffers(uint32 attribCount) const {
    for (const auto& entry : vertexAttribArrays) {
        // GL refused to enable an index beyond its attributes: nothing reads from it.
        if (entry.second && entry.first < attribCount && entry.first < maxAttribs &&
            attribPointers[entry.first].buffer == 0) {
            return false;
        }
    }
    return true;
}

// Looks the index up with find, so unlike isArrayEnabled it adds nothing to the map.
bool WebGLStateDefender::isArrayEnabledAt(uint32 index) const {
    const auto entry = vertexAttribArrays.find(index);
    return entry != vertexAttribArrays.end() && entry->second;
}

// Null for an index beyond the record. Otherwise the pointer leads into this object's own storage,
// so later setVertexAttribPointer and forgetBuffer calls show through it.
const WebGLStateDefender::AttribPointer* WebGLStateDefender::getAttribPointer(uint32 index) const {
    return index < maxAttribs ? &attribPointers[index] : nullptr;
}

bool WebGLStateDefender::isRendererArray(uint32 index) {
    return index < rendererArrays;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
