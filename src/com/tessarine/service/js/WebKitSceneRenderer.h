#ifndef COM_TESSARINE_SERVICE_JS_WEBKITSCENERENDERER_H
#define COM_TESSARINE_SERVICE_JS_WEBKITSCENERENDERER_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/TransformationMatrix.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/GraphicsContext.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

class WebKitVirtualTimeline;

/*!
 @class WebKitSceneRenderer
 Draws one frame of the game: clears the screen when nothing else covers
 it, ticks the virtual timeline so that timers and animation frames run,
 and draws the page's node tree from its root (the body) through the
 screen's graphics context. It keeps the screen size and installs the
 top-left transform (y downwards from the top left corner) as the
 context's current transform; nodes draw through it.

 Two modes, set by the canvas binding: screen-canvas mode (one canvas
 draws straight to the screen; the tree is drawn first and the timeline
 ticks in between, through flushTimeline, or at the end) and WebGL mode (a
 WebGL context owns the screen; or, without screen-canvas mode, only texture
 nodes draw, each with its own opacity, over the root's colour or black:
 readyPageUnder).

 Made by the script context with the default size 480 × 320; the script
 service initialises it once the application has launched. Main thread
 only, inside the frame, where the GL context is current.
*/
class WebKitSceneRenderer {
public:
    /*! The renderer of root's tree, ticking timeline; makes the screen's graphics context (not yet initialised). */
    WebKitSceneRenderer(const std::shared_ptr<WebKitVirtualTimeline>& timeline, const SPWebKitNode& root);

    WebKitSceneRenderer(const WebKitSceneRenderer&) = delete;
    WebKitSceneRenderer& operator=(const WebKitSceneRenderer&) = delete;

    /*!
     Initialises the graphics context on the default framebuffer at
     width × height, turns scissoring off, installs the top-left transform,
     clears to opaque black and lays the tree out. Logs "Initialized screen
     size: %d %d". A side not above 0 is logged and changes nothing.
    */
    void init(int32 width, int32 height);

    /*!
     Nothing before init. Otherwise logs "Updated screen size: %d %d" when
     the size changes, resizes the graphics context, installs the top-left
     transform (not in WebGL mode) and lays the tree out, even when the size
     stays. A side not above 0 is logged and changes nothing.
    */
    void resize(int32 width, int32 height);

    /*! One frame, by mode (see the class). */
    void renderScene();

    /*! Flushes the graphics context, then clears to opaque black: before a new game is loaded. */
    void clearScene();

    /*! Clears to opaque black. */
    void clearBuffer();

    /*!
     Called by a screen canvas when it is drawn: outside WebGL mode, ticks
     the timeline between the canvas's own drawing and the rest of the tree
     (restoreTarget, tick, saveTarget) and notes that the frame's tick ran.
    */
    void flushTimeline();

    /*! Keeps the graphics context's base transform and projection rect, and draws to the whole screen when a screen canvas redirected it. */
    void saveTarget();

    /*! Puts back what saveTarget kept; nothing when it kept no base transform. */
    void restoreTarget();

    void setScreenCanvasMode(bool enabled);

    /*! Stores the flag and sets the graphics context's transform to the identity. */
    void setWebGLMode(bool enabled);
    bool isWebGLMode() const;

    /*!
     Called by each drawing of a page drawn for WebGL in a canvas of its own
     target before it draws into pixels (screen pixels from the top left):
     the first one of a frame finds the page's colour under it (the root's,
     or black), cleared then, unless that drawing covers the whole screen
     over black. True when nothing but black lies under it: premultiplied
     colours drawn over black are themselves, so it is drawn without
     blending (and must be, when it covers the screen). False for the others.
    */
    bool readyPageUnder(const com::tessarine::core::Rectangle& pixels);

    com::tessarine::core::graphics::SPGraphicsContext getGraphicsContext() const;
    int32 getWidth() const;
    int32 getHeight() const;

    /*! The transform that runs y downwards from the top left corner of a target height pixels high. */
    static com::tessarine::core::TransformationMatrix topLeftTransform(float32 height);

private:
    // True for a size that can be drawn (both sides above 0); other sizes are logged.
    static bool acceptsSize(int32 w, int32 h);
    void tickTimeline();
    void clearToBlack();
    // The root's background colour over the whole screen; black when it has none.
    void clearToRootColour();

    std::shared_ptr<WebKitVirtualTimeline> timeline;
    int32 width;
    int32 height;
    com::tessarine::core::graphics::SPGraphicsContext graphics;
    bool initialized;
    SPWebKitNode root;
    bool screenCanvasMode;
    bool webGLMode;
    bool savedHasBaseTransform;
    com::tessarine::core::TransformationMatrix savedBaseTransform;
    com::tessarine::core::Rectangle savedProjectionRect;
    bool ticked;
    bool pageClearOwed;                  // readyPageUnder
    std::vector<SPWebKitNode> walkStack; // kept from frame to frame: the drawing walk then allocates nothing
};

typedef std::shared_ptr<WebKitSceneRenderer> SPWebKitSceneRenderer;

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
