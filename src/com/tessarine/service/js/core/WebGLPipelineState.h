#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLPIPELINESTATE_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLPIPELINESTATE_H

#include <array>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLPipelineState
 The fixed-function GL state WebGL sets that the 2D renderer draws through
 too: the enables of WebGL's nine capabilities, the blend equations and
 factors, the colour and depth write masks, the clear values, the stencil
 functions, operations and write masks of both faces and the scissor box.

 handBack puts GL to the 2D renderer's baseline wherever WebGL left
 something the 2D drawing relies on elsewhere; restore gives WebGL its
 values back where they differ from that baseline or where the 2D drawing
 sets its own (blend factors, clear colour, stencil functions, operations
 and masks, scissor box). Both issue no call for what WebGL left at the
 baseline. What the 2D drawing never reads is not kept: the depth function
 and range and the polygon offset (the depth test is off), the culled and
 front face (culling is off), the line width (it draws triangles), the
 sample coverage value (coverage is off), the blend colour (no composite
 operation takes a constant factor) and the hints (it makes no mipmaps).
 WebGL's values of those stay in GL throughout.

 The setters take what GL would take and answer false, changing nothing,
 for a value GL or WebGL refuses; the caller then leaves GL alone.
 Main thread only, like every GL call.
*/
class WebGLPipelineState {
public:
    /*! WebGL's capabilities, in the order GL numbers them. */
    enum Capability {
        CULL_FACE,
        DITHER,
        STENCIL_TEST,
        DEPTH_TEST,
        BLEND,
        SCISSOR_TEST,
        POLYGON_OFFSET_FILL,
        SAMPLE_ALPHA_TO_COVERAGE,
        SAMPLE_COVERAGE,
        CAPABILITY_COUNT
    };

    struct StencilFace {
        uint32 func;
        int32 ref;
        uint32 valueMask;
        uint32 fail;
        uint32 depthFail;
        uint32 depthPass;
        uint32 writeMask;

        bool operator==(const StencilFace& other) const;
        bool operator!=(const StencilFace& other) const { return !(*this == other); }
    };

    /*! GL's initial values, those of a new WebGL context. */
    WebGLPipelineState();

    /*! The capability cap names; false for a GL enum that is none of WebGL's. */
    static bool capabilityOf(uint32 cap, Capability& capability);

    bool isEnabled(Capability capability) const { return enabled[capability]; }
    /*! The stencil state of front faces and of back faces, the masks whole (GL reads them clamped to an int). */
    const StencilFace& getStencilFront() const { return front; }
    const StencilFace& getStencilBack() const { return back; }

    bool setEnabled(uint32 cap, bool on);
    bool setBlendEquation(uint32 rgb, uint32 alpha);
    bool setBlendFunc(uint32 sourceRGB, uint32 destinationRGB, uint32 sourceAlpha, uint32 destinationAlpha);
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void setDepthMask(bool on);
    void setClearColor(float32 red, float32 green, float32 blue, float32 alpha);
    void setClearDepth(float32 depth);
    void setClearStencil(int32 value);
    /*! face is FRONT, BACK or FRONT_AND_BACK. */
    bool setStencilFunc(uint32 face, uint32 func, int32 ref, uint32 valueMask);
    bool setStencilOp(uint32 face, uint32 fail, uint32 depthFail, uint32 depthPass);
    bool setStencilMask(uint32 face, uint32 writeMask);
    bool setScissor(int32 x, int32 y, int32 width, int32 height);
    /*! Back to GL's initial values, in GL too, with the scissor box (x, y, width, height) of a new context. */
    void reset(const int32 (&box)[4]);

    /*! GL to the 2D renderer's baseline where WebGL left what the 2D drawing relies on elsewhere. */
    void handBack() const;

    /*! GL to WebGL's values after 2D drawing. */
    void restore() const;

private:
    // Applies change to the faces face names (FRONT, BACK or FRONT_AND_BACK); false for any other face.
    template <typename Change> bool changeFaces(uint32 face, const Change& change);

    bool enabled[CAPABILITY_COUNT];
    uint32 blendEquationRGB;
    uint32 blendEquationAlpha;
    uint32 blendSourceRGB;
    uint32 blendDestinationRGB;
    uint32 blendSourceAlpha;
    uint32 blendDestinationAlpha;
    std::array<bool, 4> colorMask;
    bool depthMask;
    std::array<float32, 4> clearColor;
    float32 clearDepth;
    int32 clearStencil;
    StencilFace front;
    StencilFace back;
    int32 scissorBox[4];
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
