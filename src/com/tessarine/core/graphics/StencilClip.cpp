/*
 * Keeps a clip as counts in the stencil buffer, where each clip path or mask raises the pixels it
 * covers. Once the marks are drawn, the operation goes back to GL_KEEP and the test to level, so
 * later draws read the marks without changing them. The level and the buffer must change together,
 * since the test compares one with the other. A mask leaves the level raised until the clip is
 * rebuilt or started afresh.
 */
#include "com/tessarine/core/graphics/StencilClip.h"

#include <GLES2/gl2.h>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// Draws from now on mark every pixel they cover (inside the marks counted so far) one higher.
void startMarking() {
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

} // namespace

StencilClip::StencilClip(Drawing& drawing) : drawing(drawing), level(0) {
}

void StencilClip::beginShapeMask(bool clipping, bool colorWritesOff) {
    drawing.createStencilBufferIfNotCreated();
    // glClear obeys the stencil mask, so the mask is opened first.
    glStencilMask(0xFF);
    if (clipping) {
        ++level;
    } else {
        glClear(GL_STENCIL_BUFFER_BIT);
        level = 1;
    }
    drawing.setStencilTestEnabled(true);
    // With one clip path the level goes from 1 to 2: pixels holding 1 pass and rise, while those
    // outside the clip hold 0 and fail.
    glStencilFunc(GL_LEQUAL, level - 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    if (colorWritesOff) {
        drawing.setColorWrites(false);
    }
}

void StencilClip::endShapeMask(bool colorWritesWereOff) {
    if (colorWritesWereOff) {
        drawing.setColorWrites(true);
    }
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_LEQUAL, level, 0xFF);
}

void StencilClip::selectOutsideShape() {
    glStencilFunc(GL_EQUAL, level - 1, 0xFF);
}

void StencilClip::addClipPath(bool clipping, path::Path& clipPath) {
    drawing.createStencilBufferIfNotCreated();
    drawing.setStencilTestEnabled(true);
    glStencilMask(0xFF);
    if (!clipping) {
        // A shape mask drawn since the last clip leaves its marks in the stencil buffer.
        glClear(GL_STENCIL_BUFFER_BIT);
        level = 0;
    }
    ++level;
    // A pixel inside only the second of two paths ends at 1 and fails the test against 2.
    startMarking();
    drawing.setColorWrites(false);
    drawing.drawClipPath(clipPath);
    drawing.setColorWrites(true);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_LEQUAL, level, 0xFF);
}

void StencilClip::rebuild(const std::vector<GraphicsContextState*>& savedStates,
                          const GraphicsContextState& currentState) {
    drawing.setStencilTestEnabled(true);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    startMarking();
    drawing.setColorWrites(false);
    level = 0;
    // The current state's clip counts as much as the saved ones'.
    for (std::size_t index = 0; index <= savedStates.size(); ++index) {
        // The index past the last saved state picks the current one, so an empty list still works.
        const GraphicsContextState& state = index < savedStates.size() ? *savedStates[index] : currentState;
        if (state.clipPath) {
            drawing.drawClipPath(*state.clipPath);
            ++level;
        }
    }
    drawing.setColorWrites(true);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_LEQUAL, level, 0xFF);
    if (level == 0) {
        drawing.setStencilTestEnabled(false);
    }
}

// Sets only the test, relying on marks already in the buffer.
void StencilClip::update(bool clipping) {
    if (clipping) {
        drawing.setStencilTestEnabled(true);
        glStencilFunc(GL_LEQUAL, level, 0xFF);
    } else {
        drawing.setStencilTestEnabled(false);
    }
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
