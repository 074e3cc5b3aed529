/*
 * Keeps a record of the GL state WebGL has set and uses it to switch GL between WebGL's values and
 * the 2D renderer's baseline. The setters check their arguments and change the record without
 * calling GL, so the caller must make the matching GL call for the two to agree. handBack trusts
 * that agreement: it resets a setting when the record, not GL, differs from the baseline. restore
 * works the other way and expects GL to be at the baseline when it starts. Neither changes the
 * record, so the pair can be repeated, while reset writes the record and GL together.
 */
#include "com/tessarine/service/js/core/WebGLPipelineState.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

namespace {

// Indexed by Capability, so the order must match the enum: GL_BLEND stands at index 4 because
// BLEND is 4. capabilityOf turns a position found here straight into a Capability.
const GLenum capabilityEnums[WebGLPipelineState::CAPABILITY_COUNT] = {
    GL_CULL_FACE,           GL_DITHER,   GL_STENCIL_TEST, GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL,
    GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE,
};

// The 2D renderer draws with blending and dithering on and every test and coverage off.
const bool baselineEnabled[WebGLPipelineState::CAPABILITY_COUNT] = {false, true, false, false, true,
                                                                    false, false, false, false};

// A new context's: GL starts with blending off.
const bool initialEnabled[WebGLPipelineState::CAPABILITY_COUNT] = {false, true, false, false, false,
                                                                   false, false, false, false};

// Filled by position in the order of StencilFace's fields: func, ref, valueMask, the three
// operations, then writeMask. Reordering the struct would silently shift these values.
const WebGLPipelineState::StencilFace initialFace = {GL_ALWAYS, 0, 0xFFFFFFFFu, GL_KEEP, GL_KEEP, GL_KEEP, 0xFFFFFFFFu};

bool isBlendEquation(uint32 mode) {
    return mode == GL_FUNC_ADD || mode == GL_FUNC_SUBTRACT || mode == GL_FUNC_REVERSE_SUBTRACT;
}

// The factors accepted for both source and destination. isSourceFactor adds the one that only a
// source may take.
bool isBlendFactor(uint32 factor) {
    switch (factor) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_CONSTANT_COLOR:
    case GL_ONE_MINUS_CONSTANT_COLOR:
    case GL_CONSTANT_ALPHA:
    case GL_ONE_MINUS_CONSTANT_ALPHA:
        return true;
    default:
        return false;
    }
}

// SRC_ALPHA_SATURATE is a source factor only.
bool isSourceFactor(uint32 factor) {
    return isBlendFactor(factor) || factor == GL_SRC_ALPHA_SATURATE;
}

// The eight comparison functions have consecutive values from GL_NEVER (0x0200) to GL_ALWAYS
// (0x0207), so a range test covers them.
bool isStencilFunc(uint32 func) {
    return func >= GL_NEVER && func <= GL_ALWAYS;
}

bool isStencilOp(uint32 op) {
    switch (op) {
    case GL_ZERO:
    case GL_KEEP:
    case GL_REPLACE:
    case GL_INCR:
    case GL_DECR:
    case GL_INVERT:
    case GL_INCR_WRAP:
    case GL_DECR_WRAP:
        return true;
    default:
        return false;
    }
}

// Changes GL and leaves the record alone, which lets the const methods handBack and restore use
// it.
void setCapability(WebGLPipelineState::Capability capability, bool on) {
    if (on) {
        glEnable(capabilityEnums[capability]);
    } else {
        glDisable(capabilityEnums[capability]);
    }
}

// True when drawing with this face's operations leaves the stencil buffer as it was, whatever the
// outcome of the stencil and depth tests.
bool keepsMarks(const WebGLPipelineState::StencilFace& face) {
    return face.fail == GL_KEEP && face.depthFail == GL_KEEP && face.depthPass == GL_KEEP;
}

GLboolean glBool(bool value) {
    return value ? GL_TRUE : GL_FALSE;
}

} // namespace

// Compares the reference, both masks and the operations as well as the function, because restore
// sets both faces with one group of calls when this holds.
bool WebGLPipelineState::StencilFace::operator==(const StencilFace& other) const {
    return func == other.func && ref == other.ref && valueMask == other.valueMask && fail == other.fail &&
           depthFail == other.depthFail && depthPass == other.depthPass && writeMask == other.writeMask;
}

// Fills the record without touching GL, so an object can be built before a context exists. reset
// relies on these values matching the constants it sends to GL.
WebGLPipelineState::WebGLPipelineState() {
    const int32 noBox[4] = {0, 0, 0, 0};
    std::copy(initialEnabled, initialEnabled + CAPABILITY_COUNT, enabled);
    blendEquationRGB = blendEquationAlpha = GL_FUNC_ADD;
    blendSourceRGB = blendSourceAlpha = GL_ONE;
    blendDestinationRGB = blendDestinationAlpha = GL_ZERO;
    colorMask = {true, true, true, true};
    depthMask = true;
    clearColor = {0.0f, 0.0f, 0.0f, 0.0f};
    clearDepth = 1.0f;
    clearStencil = 0;
    front = back = initialFace;
    std::copy(noBox, noBox + 4, scissorBox);
}

// Leaves capability untouched when cap is not in the table, so callers must test the result before
// using it.
bool WebGLPipelineState::capabilityOf(uint32 cap, Capability& capability) {
    const GLenum* found = std::find(capabilityEnums, capabilityEnums + CAPABILITY_COUNT, cap);
    if (found == capabilityEnums + CAPABILITY_COUNT) {
        return false;
    }
    capability = static_cast<Capability>(found - capabilityEnums);
    return true;
}

bool WebGLPipelineState::setEnabled(uint32 cap, bool on) {
    Capability capability = CULL_FACE;
    if (!capabilityOf(cap, capability)) {
        return false;
    }
    // Recorded even if the value is unchanged; the comparison with the baseline waits until
    // handBack or restore.
    enabled[capability] = on;
    return true;
}

bool WebGLPipelineState::setBlendEquation(uint32 rgb, uint32 alpha) {
    // Both modes are checked before either is stored, so a bad alpha mode cannot leave a new RGB
    // mode behind.
    if (!isBlendEquation(rgb) || !isBlendEquation(alpha)) {
        return false;
    }
    blendEquationRGB = rgb;
    blendEquationAlpha = alpha;
    return true;
}

bool WebGLPipelineState::setBlendFunc(uint32 sourceRGB, uint32 destinationRGB, uint32 sourceAlpha,
                                      uint32 destinationAlpha) {
    // GL_SRC_ALPHA_SATURATE passes in the two source positions and is refused in the two
    // destination positions.
    if (!isSourceFactor(sourceRGB) || !isBlendFactor(destinationRGB) || !isSourceFactor(sourceAlpha) ||
        !isBlendFactor(destinationAlpha)) {
        return false;
    }
    blendSourceRGB = sourceRGB;
    blendDestinationRGB = destinationRGB;
    blendSourceAlpha = sourceAlpha;
    blendDestinationAlpha = destinationAlpha;
    return true;
}

void WebGLPipelineState::setColorMask(bool red, bool green, bool blue, bool alpha) {
    colorMask = {red, green, blue, alpha};
}

void WebGLPipelineState::setDepthMask(bool on) {
    depthMask = on;
}

void WebGLPipelineState::setClearColor(float32 red, float32 green, float32 blue, float32 alpha) {
    clearColor = {red, green, blue, alpha};
}

void WebGLPipelineState::setClearDepth(float32 depth) {
    // Stored as given, without clamping. A depth of 2.0, which GL clamps to 1.0, still counts as
    // different from the baseline and costs an extra call in handBack and restore.
    clearDepth = depth;
}

void WebGLPipelineState::setClearStencil(int32 value) {
    clearStencil = value;
}

// Runs change on the chosen faces after checking the face name. GL_FRONT_AND_BACK differs from
// both GL_BACK and GL_FRONT, so it passes both tests below and changes both records; GL_FRONT
// passes just the first.
template <typename Change> bool WebGLPipelineState::changeFaces(uint32 face, const Change& change) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        return false;
    }
    if (face != GL_BACK) {
        change(front);
    }
    if (face != GL_FRONT) {
        change(back);
    }
    return true;
}

bool WebGLPipelineState::setStencilFunc(uint32 face, uint32 func, int32 ref, uint32 valueMask) {
    // The && stops at a bad function, so changeFaces runs with a valid one and a refusal leaves
    // both faces as they were.
    return isStencilFunc(func) && changeFaces(face, [&](StencilFace& each) {
               each.func = func;
               each.ref = ref;
               each.valueMask = valueMask;
           });
}

bool WebGLPipelineState::setStencilOp(uint32 face, uint32 fail, uint32 depthFail, uint32 depthPass) {
    // All three operations must be valid before a face is touched, which rules out a partly
    // applied change.
    return isStencilOp(fail) && isStencilOp(depthFail) && isStencilOp(depthPass) &&
           changeFaces(face, [&](StencilFace& each) {
               each.fail = fail;
               each.depthFail = depthFail;
               each.depthPass = depthPass;
           });
}

bool WebGLPipelineState::setStencilMask(uint32 face, uint32 writeMask) {
    return changeFaces(face, [&](StencilFace& each) { each.writeMask = writeMask; });
}

bool WebGLPipelineState::setScissor(int32 x, int32 y, int32 width, int32 height) {
    // A negative size is refused, as GL does with INVALID_VALUE; a negative x or y and a zero size
    // are accepted.
    if (width < 0 || height < 0) {
        return false;
    }
    scissorBox[0] = x;
    scissorBox[1] = y;
    scissorBox[2] = width;
    scissorBox[3] = height;
    return true;
}

void WebGLPipelineState::reset(const int32 (&box)[4]) {
    *this = WebGLPipelineState();
    // Must follow the assignment above, which leaves the box at four zeros.
    std::copy(box, box + 4, scissorBox);
    // Sets each capability without comparing, since what GL holds at this point is not known from
    // the record.
    for (uint32 capability = 0; capability < CAPABILITY_COUNT; ++capability) {
        setCapability(static_cast<Capability>(capability), enabled[capability]);
    }
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // The record has just been made the same for both faces, so the calls that set both at once
    // can take the front's values.
    glStencilFunc(front.func, front.ref, front.valueMask);
    glStencilOp(front.fail, front.depthFail, front.depthPass);
    glStencilMask(front.writeMask);
    glScissor(box[0], box[1], box[2], box[3]);
}

void WebGLPipelineState::handBack() const {
    for (uint32 index = 0; index < CAPABILITY_COUNT; ++index) {
        // Right after reset the tables differ at BLEND alone, so handBack makes one glEnable here
        // and restore one glDisable. restore must use the same test, or a capability changed here
        // would not be put back.
        if (enabled[index] != baselineEnabled[index]) {
            setCapability(static_cast<Capability>(index), baselineEnabled[index]);
        }
    }
    // The baseline has GL_FUNC_ADD for both, so one differing equation is enough to reset the
    // pair.
    if (blendEquationRGB != GL_FUNC_ADD || blendEquationAlpha != GL_FUNC_ADD) {
        glBlendEquation(GL_FUNC_ADD);
    }
    if (!(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3])) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // The 2D renderer's clears of depth and stencil (a new target's, a stencil clip's, the screen's each frame)
    // take the masks and values as GL has them.
    if (!depthMask) {
        glDepthMask(GL_TRUE);
    }
    if (clearDepth != 1.0f) {
        glClearDepthf(1.0f);
    }
    if (clearStencil != 0) {
        glClearStencil(0);
    }
    // Drawing inside a clip sets the stencil test's function only: its operations must keep the clip's marks.
    if (!keepsMarks(front) || !keepsMarks(back)) {
        // Sets both faces, even if one was already keeping its marks. A face left with GL_REPLACE
        // on depthPass, for example, would overwrite the clip's marks as the 2D drawing passes
        // over them.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

void WebGLPipelineState::restore() const {
    for (uint32 index = 0; index < CAPABILITY_COUNT; ++index) {
        if (enabled[index] != baselineEnabled[index]) {
            setCapability(static_cast<Capability>(index), enabled[index]);
        }
    }
    // The tests from here down to the clear stencil value mirror those in handBack. What handBack
    // skipped is still in GL, so it needs no call here either.
    if (blendEquationRGB != GL_FUNC_ADD || blendEquationAlpha != GL_FUNC_ADD) {
        glBlendEquationSeparate(blendEquationRGB, blendEquationAlpha);
    }
    if (!(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3])) {
        glColorMask(glBool(colorMask[0]), glBool(colorMask[1]), glBool(colorMask[2]), glBool(colorMask[3]));
    }
    if (!depthMask) {
        glDepthMask(GL_FALSE);
    }
    if (clearDepth != 1.0f) {
        glClearDepthf(clearDepth);
    }
    if (clearStencil != 0) {
        glClearStencil(clearStencil);
    }
    // What the 2D drawing sets for itself.
    if (blendSourceRGB == blendSourceAlpha && blendDestinationRGB == blendDestinationAlpha) {
        glBlendFunc(blendSourceRGB, blendDestinationRGB);
    } else {
        glBlendFuncSeparate(blendSourceRGB, blendDestinationRGB, blendSourceAlpha, blendDestinationAlpha);
    }
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    // Equal faces take three calls instead of six.
    if (front == back) {
        glStencilFunc(front.func, front.ref, front.valueMask);
        glStencilOp(front.fail, front.depthFail, front.depthPass);
        glStencilMask(front.writeMask);
    } else {
        for (const GLenum face : {GL_FRONT, GL_BACK}) {
            const StencilFace& each = face == GL_FRONT ? front : back;
            glStencilFuncSeparate(face, each.func, each.ref, each.valueMask);
            glStencilOpSeparate(face, each.fail, each.depthFail, each.depthPass);
            glStencilMaskSeparate(face, each.writeMask);
        }
    }
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
