/*
 * Runs a frame of the page: lays the tree out if needed, clears when nothing else covers the
 * screen, ticks the timeline and walks the tree, in an order set by the two mode flags. resize has
 * no effect until init has accepted a size. Nodes being drawn call back in, and member flags carry
 * the answer: flushTimeline raises ticked so that the frame is not ticked again after the walk,
 * and readyPageUnder takes down pageClearOwed so that the owed clear is settled once. saveTarget
 * and restoreTarget work as a pair on the saved fields.
 */
#include "com/tessarine/service/js/WebKitSceneRenderer.h"

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/WebGLFrameFlags.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

using com::tessarine::core::Rectangle;
using com::tessarine::core::TransformationMatrix;
using com::tessarine::core::graphics::GraphicsContext;
using core::WebGLFrameFlags;

namespace {

const int32 defaultWidth = 480;
const int32 defaultHeight = 320;
// The platform's own framebuffer: the screen.
const int32 defaultFramebuffer = -1;

} // namespace

WebKitSceneRenderer::WebKitSceneRenderer(const std::shared_ptr<WebKitVirtualTimeline>& timeline,
                                         const SPWebKitNode& root)
    : timeline(timeline), width(defaultWidth), height(defaultHeight),
      graphics(GraphicsContext::createGraphicsContext()), initialized(false), root(root), screenCanvasMode(false),
      webGLMode(false), savedHasBaseTransform(false), ticked(false), pageClearOwed(false) {
}

// A point is scaled first and translated after, so y becomes targetHeight - y: for a height of
// 320, y = 0 lands on 320 and y = 300 on 20, in GL's bottom-up coordinates.
TransformationMatrix WebKitSceneRenderer::topLeftTransform(float32 targetHeight) {
    TransformationMatrix matrix;
    matrix.translate(0.0f, targetHeight);
    matrix.scale(1.0f, -1.0f);
    return matrix;
}

void WebKitSceneRenderer::init(int32 w, int32 h) {
    if (!acceptsSize(w, h)) {
        return;
    }
    width = w;
    height = h;
    graphics->init(static_cast<uint32>(w), static_cast<uint32>(h), defaultFramebuffer,
                   GraphicsContext::InitializationOptions());
    graphics->setScissorRect(Rectangle());
    graphics->setTransform(topLeftTransform(static_cast<float32>(h)));
    clearToBlack();
    initialized = true;
    if (root) {
        root->updateLayoutRecursively();
    }
    QPLX_LOG_DEBUG_MODULE("JS", "Initialized screen size: %d %d", w, h);
}

void WebKitSceneRenderer::resize(int32 w, int32 h) {
    if (!initialized || !acceptsSize(w, h)) {
        return;
    }
    if (w != width || h != height) {
        QPLX_LOG_DEBUG_MODULE("JS", "Updated screen size: %d %d", w, h);
    }
    width = w;
    height = h;
    graphics->resize(static_cast<uint32>(w), static_cast<uint32>(h), defaultFramebuffer);
    // In WebGL mode the context keeps the identity set by setWebGLMode;
    // WebKitTexture::renderFlippedHere installs the top-left transform around its own drawing.
    if (!webGLMode) {
        graphics->setTransform(topLeftTransform(static_cast<float32>(h)));
    }
    if (root) {
        root->updateLayoutRecursively();
    }
}

void WebKitSceneRenderer::renderScene() {
    if (root) {
        root->layoutIfNeeded();
    }
    // A coloured root clears the screen itself, and a screen canvas covers it: no clear of our own. A page drawn for
    // WebGL in a canvas of its own target is cleared as it is drawn (readyPageUnder).
    if (!screenCanvasMode && !webGLMode && !(root && root->getBackgroundColor())) {
        clearToBlack();
    }
    // When WebGL draws straight to the screen, depth and stencil are cleared here unless the
    // context preserves its buffer; when it draws to a canvas's own target, the clear is only
    // noted as owed.
    if (webGLMode && WebGLFrameFlags::drewThisFrame) {
        if (screenCanvasMode) {
            if (!graphics->getInitializationOptions().preserveDrawingBuffer) {
                graphics->clearDepthAndStencil();
            }
        } else {
            WebGLFrameFlags::clearOwed = true;
        }
    }
    // Lowered before the tick, so that a flag raised by scripts during this tick is still up at
    // the next renderScene.
    WebGLFrameFlags::drewThisFrame = false;

    if (!screenCanvasMode) {
        tickTimeline();
        if (root) {
            if (webGLMode) {
                // Raised before the walk; the first drawing takes it down through readyPageUnder.
                // If it is still up afterwards the page was empty, and without the clear below the
                // last picture would stay.
                pageClearOwed = true;
                root->renderFlipped(graphics, walkStack);
                if (pageClearOwed) {
                    clearToRootColour(); // nothing was drawn
                    pageClearOwed = false;
                }
            } else {
                root->renderRecursively(graphics, walkStack);
            }
        }
        graphics->flush();
        return;
    }
    if (webGLMode) {
        tickTimeline(); // the WebGL canvas draws itself
        return;
    }
    // The walk calls flushTimeline only when a screen canvas is rendered. Otherwise the flag stays
    // down and the tick after the walk runs instead, so timers go on.
    ticked = false;
    saveTarget();
    if (root) {
        root->renderRecursively(graphics, walkStack);
    }
    restoreTarget();
    if (!ticked) {
        tickTimeline();
    }
    graphics->flush();
}

void WebKitSceneRenderer::clearScene() {
    graphics->flush();
    clearToBlack();
}

void WebKitSceneRenderer::clearBuffer() {
    clearToBlack();
}

// Scripts in the tick must draw through the canvas's own transform, so it is put back first. It is
// saved anew afterwards because the tick may change it, for example by laying the canvas out
// again; restoring an older copy later would undo that.
void WebKitSceneRenderer::flushTimeline() {
    if (webGLMode) {
        return;
    }
    restoreTarget();
    tickTimeline();
    saveTarget();
    ticked = true;
}

void WebKitSceneRenderer::saveTarget() {
    const com::tessarine::core::SPTransformationMatrix& base = graphics->getBaseTransform();
    // Kept by value: holding the context's own matrix would make it allocate a new one on the next change.
    savedHasBaseTransform = base != nullptr;
    if (base) {
        savedBaseTransform = *base;
    }
    savedProjectionRect = graphics->getProjectionRect();
    // Without a base transform nothing was redirected, and the lowered flag makes restoreTarget do
    // nothing.
    if (!savedHasBaseTransform) {
        return;
    }
    // A screen canvas redirected the drawing: the tree draws to the whole screen.
    graphics->setBaseTransform(topLeftTransform(static_cast<float32>(graphics->getHeight())));
    if (savedProjectionRect.size.width > 0) {
        graphics->setProjectionRect(Rectangle());
    }
}

void WebKitSceneRenderer::restoreTarget() {
    if (!savedHasBaseTransform) {
        return;
    }
    graphics->setProjectionRect(savedProjectionRect);
    graphics->setBaseTransform(savedBaseTransform);
    if (savedProjectionRect.size.width > 0) {
        graphics->setProjectionRect(savedProjectionRect);
    }
}

void WebKitSceneRenderer::setScreenCanvasMode(bool enabled) {
    screenCanvasMode = enabled;
}

bool WebKitSceneRenderer::isWebGLMode() const {
    return webGLMode;
}

void WebKitSceneRenderer::setWebGLMode(bool enabled) {
    webGLMode = enabled;
    graphics->setTransform(TransformationMatrix());
}

com::tessarine::core::graphics::SPGraphicsContext WebKitSceneRenderer::getGraphicsContext() const {
    return graphics;
}

int32 WebKitSceneRenderer::getWidth() const {
    return width;
}

int32 WebKitSceneRenderer::getHeight() const {
    return height;
}

void WebKitSceneRenderer::tickTimeline() {
    if (timeline) {
        timeline->tick();
    }
}

// Checked before any field changes, since the sides are cast to uint32 for the context: -1 would
// become 4294967295.
bool WebKitSceneRenderer::acceptsSize(int32 w, int32 h) {
    if (w > 0 && h > 0) {
        return true;
    }
    QPLX_LOG_ERROR_MODULE("JS", "A screen of %d x %d pixels cannot be drawn: the size stays", w, h);
    return false;
}

// Only the first call after pageClearOwed is raised can return true; later drawings may have that
// first one beneath them and must blend. On a 480 × 320 screen over black, a first drawing that
// fills it skips the clear, one of 240 × 320 has the screen cleared, and both get true. Over a red
// root the screen is cleared to red and the answer is false.
bool WebKitSceneRenderer::readyPageUnder(const Rectangle& pixels) {
    if (!pageClearOwed) {
        return false;
    }
    pageClearOwed = false;
    const std::shared_ptr<com::tessarine::core::Color4<unsigned char>> colour =
        root ? root->getBackgroundColor() : nullptr;
    // Alpha counts too: a root of (0, 0, 0, 0) is not taken for black, so its colour is cleared to
    // and the drawing blends.
    const bool black = !colour || (colour->r == 0 && colour->g == 0 && colour->b == 0 && colour->a == 255);
    const bool coversScreen = pixels.origin.x <= 0.0f && pixels.origin.y <= 0.0f &&
                              pixels.origin.x + pixels.size.width >= static_cast<float32>(graphics->getWidth()) &&
                              pixels.origin.y + pixels.size.height >= static_cast<float32>(graphics->getHeight());
    // Drawn without blending over the whole screen, the first drawing leaves nothing of the clear to see.
    if (!(black && coversScreen)) {
        clearToRootColour();
    }
    return black;
}

void WebKitSceneRenderer::clearToRootColour() {
    const std::shared_ptr<com::tessarine::core::Color4<unsigned char>> colour =
        root ? root->getBackgroundColor() : nullptr;
    if (!colour) {
        clearToBlack();
        return;
    }
    // Channels go from 0..255 to 0..1: 51 becomes 0.2.
    graphics->clear(com::tessarine::core::Color4<float>(colour->r / 255.0f, colour->g / 255.0f, colour->b / 255.0f,
                                                        colour->a / 255.0f));
}

void WebKitSceneRenderer::clearToBlack() {
    graphics->clear(com::tessarine::core::Color4<float>(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
