#ifndef COM_TESSARINE_CORE_GRAPHICS_STENCILCLIP_H
#define COM_TESSARINE_CORE_GRAPHICS_STENCILCLIP_H

#include <vector>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContextState.h"
#include "com/tessarine/core/path/Path.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class StencilClip
 The clip and the shape masks of the OpenGL ES contexts, kept in the stencil
 buffer. The level L counts the clip paths (and the mask, while one is being
 made) whose marks are in the buffer: a pixel inside every one of them holds
 L, and later draws touch only pixels of value L or more (GL_LEQUAL L).

 The stencil calls are the same on OpenGL ES 1.1 and 2.0; what draws the
 shapes is the context's (Drawing). Main thread only.
*/
class StencilClip {
public:
    /*! What the stencil work needs of the context it serves. */
    class Drawing {
    public:
        virtual ~Drawing() = default;
        /*! Makes sure the target has a stencil buffer. */
        virtual void createStencilBufferIfNotCreated() = 0;
        /*! Turns GL_STENCIL_TEST on or off (through the renderer, which caches it). */
        virtual void setStencilTestEnabled(bool enabled) = 0;
        /*! Turns colour writes on or off (through the renderer: what it draws with them off paints nothing). */
        virtual void setColorWrites(bool on) = 0;
        /*! Draws the fill of a clip path, in device space, into the stencil buffer (colour writes are off). */
        virtual void drawClipPath(path::Path& clipPath) = 0;
    };

    explicit StencilClip(Drawing& drawing);

    StencilClip(const StencilClip&) = delete;
    StencilClip& operator=(const StencilClip&) = delete;

    /*! L: the clip paths in the buffer. */
    int32 getLevel() const { return level; }

    /*!
     Starts a mask: the shape drawn until endShapeMask marks the pixels (of the
     clip region, when clipping) that it covers with L + 1. The buffer is
     emptied first when nothing clips.
    */
    void beginShapeMask(bool clipping, bool colorWritesOff);
    /*! Later draws touch only the shape's pixels (GL_LEQUAL L). */
    void endShapeMask(bool colorWritesWereOff);
    /*! Until the clip is rebuilt, draws touch only the clip region's pixels the shape did not cover. */
    void selectOutsideShape();

    /*!
     Adds the current path (already stored as the current state's clip path,
     in device space) to the clip.
    */
    void addClipPath(bool clipping, path::Path& clipPath);

    /*!
     Draws the clip again from the clip paths of the saved states (oldest
     first) and the current one; stencil testing goes off when none has one.
    */
    void rebuild(const std::vector<GraphicsContextState*>& savedStates, const GraphicsContextState& currentState);

    /*! Stencil testing on (GL_LEQUAL L) when clipping, off otherwise: what activation sets. */
    void update(bool clipping);

private:
    Drawing& drawing;
    int32 level;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
