#ifndef COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTATEDEFENDER_H
#define COM_TESSARINE_SERVICE_JS_CORE_WEBGLSTATEDEFENDER_H

#include <unordered_map>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/core/WebGLDrawRanges.h"
#include "com/tessarine/service/js/core/WebGLObjectHolders.h"
#include "com/tessarine/service/js/core/WebGLPipelineState.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

/*!
 @class WebGLStateDefender
 Keeps WebGL's GL state apart from the 2D renderer's, which share one GL
 context. The WebGL functions report what they set (the shadow); before the
 first WebGL call that follows 2D drawing, restoreWebGLState puts that state
 back, and before the 2D renderer draws again it calls handBackGLState (as
 the graphics context's external-renderer delegate), which returns GL to
 the 2D renderer's baseline.

 The shadow holds the program, buffers, framebuffer, active unit, viewport,
 enabled arrays and pixel alignments, the fixed-function state the 2D
 drawing shares (WebGLPipelineState: enables, blending, write masks, clear
 values, stencil, scissor box), and what the 2D renderer overwrites: the
 textures bound on unit 0, the renderbuffer binding and the pointers of
 arrays 0 to 2. It also knows, for every array WebGL enabled, whether a buffer feeds
 it, so that a draw reading client memory can be refused, and keeps the
 record of what buffers hold (drawRanges) and what holds each object
 (objectHolders), which reset leaves as they are.

 One keeper serves the whole process (webGLStateDefender). When it goes it
 stops being the graphics context's delegate. Main thread only, like every
 GL call; reports nothing and checks no GL error.
*/
class WebGLStateDefender : public com::tessarine::core::graphics::GraphicsContext::ExternalRendererDelegate {
public:
    /*! Where a vertex attribute array reads from, as vertexAttribPointer last set it. */
    struct AttribPointer {
        bool set = false;
        uint32 buffer = 0; // 0: client memory, which WebGL never draws from
        int32 size = 0;
        uint32 type = 0;
        bool normalized = false;
        int32 stride = 0;
        int32 offset = 0;
    };

    WebGLStateDefender();
    /*! Stops being the external-renderer delegate when it is; touches no GL. */
    ~WebGLStateDefender() override;

    WebGLStateDefender(const WebGLStateDefender&) = delete;
    WebGLStateDefender& operator=(const WebGLStateDefender&) = delete;

    /*!
     Start state of the first WebGL context of a global script context:
     becomes the delegate, targets framebuffer and viewport (the scissor box
     too), puts the pipeline state and the pixel alignments to GL's initial
     values, unbinds buffers and textures, selects unit 0 and program 0 (a
     program deleted while in use goes then) and disables every array.
     clearMask stays.
    */
    void reset(uint32 framebuffer, const com::tessarine::core::Rectangle& viewport);

    /*! Points WebGL at another render target; restores the rest when the 2D renderer holds GL. */
    void setRenderTarget(uint32 framebuffer, const com::tessarine::core::Rectangle& viewport);

    /*! Retargets only the framebuffer (a resized canvas), keeping the viewport WebGL set. */
    void retargetFramebuffer(uint32 oldFramebuffer, uint32 newFramebuffer);

    /*! Re-applies the shadow after 2D drawing; marks WebGL as holding GL. */
    void restoreWebGLState();

    /*! Returns GL to the 2D renderer's baseline. The shadow stays as it is. */
    void handBackGLState();

    /*! The delegate's callback: handBackGLState. */
    void restoreGLState() override;

    /*! The fixed-function state WebGL set; the WebGL functions note in it what they set. */
    WebGLPipelineState& pipelineState() { return pipeline; }

    // What the WebGL functions set, after making their GL call.
    /*! The program GL uses now; a program deleted while in use is deleted once another is used. */
    void setProgram(uint32 program);
    /*!
     The game deleted program. GL keeps a program in use alive until another
     is used, but the 2D drawing uses its own in between, which would end
     WebGL's: the program WebGL uses is deleted only once WebGL uses another
     (setProgram) or the keeper is reset, and WebGL draws with it until then,
     as GL promises. Any other program is deleted at once.
    */
    void deleteProgram(uint32 program);
    /*!
     The global script context ends: a program its script deleted while in
     use is deleted now when glCurrent (GL lets it go once nothing uses it),
     and forgotten either way, so that no later reset deletes its name in
     another GL context, where it may be another program's.
    */
    void endDeletedProgram(bool glCurrent);
    void setTexture(uint32 target, uint32 texture);
    void setActiveTexture(uint32 unit);
    void setBuffer(uint32 target, uint32 buffer);
    void setFramebuffer(uint32 framebuffer);
    /*! The integers GL received, kept as floats. */
    void setViewport(const com::tessarine::core::Rectangle& viewport);
    void setVertexAttribArrayEnabled(uint32 index, bool enabled);
    /*! The array reads from the buffer bound to ARRAY_BUFFER now. */
    void setVertexAttribPointer(uint32 index, int32 size, uint32 type, bool normalized, int32 stride, int32 offset);
    /*! A deleted buffer: GL unbinds it everywhere, so does the shadow. */
    void forgetBuffer(uint32 buffer);
    /*! A deleted texture: GL unbinds it, so does the shadow. */
    void forgetTexture(uint32 texture);

    /*! Whether every array WebGL enabled, of the attribCount GL has, reads from a buffer. */
    bool enabledArraysHaveBuffers(uint32 attribCount) const;

    /*! Whether WebGL enabled the array at index. */
    bool isArrayEnabledAt(uint32 index) const;
    /*! Where the array at index reads from; null for an index past maxAttribs. */
    const AttribPointer* getAttribPointer(uint32 index) const;
    /*!
     Whether the 2D renderer points the array at index too: after 2D
     drawing GL holds the renderer's pointer there, not WebGL's, until
     WebGL points the array itself; getAttribPointer tells what WebGL set.
    */
    static bool isRendererArray(uint32 index);
    /*!
     Changes whenever what a draw reads from may have changed: the program,
     an array enabled or disabled, a pointer set, a buffer deleted, a reset.
     Lets a caller keep what it worked out from them until then.
    */
    uint64 getArraysVersion() const { return arraysVersion; }

    /*! What the buffers hold and which arrays the programs read, for keeping draws inside their buffers. */
    WebGLDrawRanges& drawRanges() { return ranges; }

    /*! What each binding and attachment point holds: kept alive, and charged to the game's memory budget. */
    WebGLObjectHolders& objectHolders() { return holders; }

    uint32 getFramebuffer() const { return framebuffer; }
    uint32 getArrayBuffer() const { return arrayBuffer; }
    uint32 getElementArrayBuffer() const { return elementArrayBuffer; }
    uint32 getProgram() const { return program; }
    uint32 getActiveTexture() const { return activeTexture; }
    const com::tessarine::core::Rectangle& getViewport() const { return viewport; }

    /*! Buffers cleared at the first restore after a frame WebGL drew in (DEPTH | STENCIL, or 0). */
    uint32 clearMask;

    /*! PACK_ALIGNMENT and UNPACK_ALIGNMENT as WebGL set them (GL's own may be the 2D renderer's). */
    int32 packAlignment;
    int32 unpackAlignment;

    /*! The largest attribute index whose pointer is kept. */
    static const uint32 maxAttribs = 32;

private:
    bool isUnit0() const;
    // Looking 0, 1 or 2 up inserts it as disabled.
    bool isArrayEnabled(uint32 index);
    void applyViewport() const;

    WebGLPipelineState pipeline;
    uint32 program;
    // The game deleted program while in use: GL deletes it once WebGL uses another.
    bool programDeleted;
    uint32 texture;
    uint32 textureTarget;
    uint32 activeTexture;
    uint32 framebuffer;
    uint32 arrayBuffer;
    uint32 elementArrayBuffer;
    std::unordered_map<uint32, bool> vertexAttribArrays;
    com::tessarine::core::Rectangle viewport;
    // What the 2D renderer overwrites: unit 0's bindings and the pointers of arrays 0 to 2.
    uint32 unit0Texture2D;
    uint32 unit0TextureCubeMap;
    AttribPointer attribPointers[maxAttribs];
    uint64 arraysVersion;
    WebGLDrawRanges ranges;
    WebGLObjectHolders holders;
};

/*! The process's single keeper. */
extern WebGLStateDefender webGLStateDefender;

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
