/*
 * Gives scripts the canvas element: a texture node whose size, attributes and drawing context are
 * reached through property callbacks and getContext. The first getContext that succeeds makes a
 * graphics context and caches its script object on the canvas, where later calls, resizing and
 * toDataURL find it again. Drawing goes into a texture of the canvas's own or straight to the
 * scene renderer's context, as the screencanvas attribute and, for WebGL, a static mode decide.
 * Memory for a texture is taken from the budget before the node is changed, so a refusal leaves
 * the canvas as it was. A resize swaps the graphics context inside the cached object, which
 * scripts go on using.
 */
#include "com/tessarine/service/js/core/JSCanvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NumberCast.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/graphics/AbstractGraphicsContext.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/io/HostFiles.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/service/js/NativeAllocationBudget.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/core/JSCanvasRenderingContext2D.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/core/JSWebGLRenderingContext.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::Dimension2D;
using com::tessarine::core::Rectangle;
using com::tessarine::core::SPData;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::core::graphics::GraphicsContext;
using com::tessarine::core::graphics::SPGraphicsContext;
using com::tessarine::core::graphics::SPImageData;
using com::tessarine::core::io::FileSystem;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// The context lives as a property of the canvas object, so the garbage collector keeps it for as
// long as the canvas can be reached.
const char* const CONTEXT_PROPERTY = "__context2d";
// The property src is served by getSrc and setSrc, so its value has to be stored under another
// name: writing it to src would run the setter again.
const char* const SRC_PROPERTY = "__pevrixjs_tmp_src";
// Serves twice: as the prefix of a real picture, and alone as the answer when there is no picture
// to give.
const char* const EMPTY_DATA_URL = "data:image/png;base64,";
const char* const DATA_URL_FILE = com::tessarine::core::io::HostFiles::CANVAS_PICTURE;
// Bounds how much of a script's own text, which can be of any length, goes into one log line.
const std::size_t MAX_LOGGED_TYPE_BYTES = 254;

// The canvas class has JSImage's class as its parent, which is why JSImage can look up the node.
// The class test comes first so that other values, plain images among them, give an empty pointer,
// which the callers check for.
SPWebKitTexture canvasNodeOf(JSContextRef ctx, JSValueRef value) {
    return JSCanvas::isObjectOfClass(ctx, value) ? JSImage::getTextureNode(ctx, value) : SPWebKitTexture();
}

SPWebKitSceneRenderer sceneRenderer() {
    return WebKitContext::getInstance()->getSceneRenderer();
}

// The largest texture side the screen's context allows; 0 when it is unknown.
uint32 maxTextureSize() {
    const SPWebKitSceneRenderer renderer = sceneRenderer();
    // resize reads 0 as "no limit known" and then skips its check of the sides.
    return renderer && renderer->getGraphicsContext() ? renderer->getGraphicsContext()->getMaxTextureSize() : 0;
}

// A node on an empty frame of width × height.
SPWebKitTexture newCanvasNode(float32 width, float32 height) {
    // No budget is charged here: memory for pixels is asked for when a context is made, so a
    // canvas that never gets one takes none.
    const SPTextureFrame frame =
        std::make_shared<TextureFrame>(std::make_shared<Texture2D>(), Rectangle(0.0f, 0.0f, width, height));
    const SPWebKitTexture node = WebKitTexture::New(frame);
    node->setTagName("canvas");
    return node;
}

// The cached context object; null before the first context.
JSObjectRef contextObjectOf(JSContextRef ctx, JSObjectRef canvas) {
    const JSValueRef context = JSUtilities::getPropertyAsValue(ctx, canvas, CONTEXT_PROPERTY);
    // A null pointer and a value that is not an object both count as "no context yet".
    return context != nullptr && JSValueIsObject(ctx, context) ? JSValueToObject(ctx, context, nullptr) : nullptr;
}

// The options and render quality of a new offscreen context, from getContext's second argument.
struct OffscreenSettings {
    GraphicsContext::InitializationOptions options;
    float32 renderQuality = GraphicsContext::getDefaultRenderQuality();
    bool autoClear = false;
};

OffscreenSettings readSettings(JSContextRef ctx, size_t argumentCount, const JSValueRef arguments[]) {
    OffscreenSettings settings;
    // Without an options object the settings go back just as constructed, and the default
    // antialias below is not looked up here.
    if (argumentCount < 2 || !JSValueIsObject(ctx, arguments[1])) {
        return settings;
    }
    const JSObjectRef object = JSValueToObject(ctx, arguments[1], nullptr);
    const auto property = [&](const char* name) { return JSUtilities::getPropertyAsValue(ctx, object, name); };
    const JSValueRef antialias = property("antialias");
    // Only a real boolean counts: {antialias: 0} is passed over and the default decides, while
    // {antialias: false} ends up as -1 in the options.
    const bool antialiasOn = antialias != nullptr && JSValueIsBoolean(ctx, antialias)
                                 ? JSValueToBoolean(ctx, antialias)
                                 : GraphicsContext::getDefaultAntialias();
    settings.options.antialias = antialiasOn ? 1 : -1;
    const JSValueRef multisampling = property("multisampling");
    if (multisampling != nullptr && JSValueIsNumber(ctx, multisampling)) {
        // A script's number may be NaN or lie outside int32, where a plain static_cast would be
        // undefined behaviour; hence numberCast.
        settings.options.multisampling =
            com::tessarine::core::numberCast<int32>(JSValueToNumber(ctx, multisampling, nullptr));
    }
    const JSValueRef supersampling = property("supersampling");
    if (supersampling != nullptr && JSValueIsNumber(ctx, supersampling)) {
        settings.options.supersampling = static_cast<float32>(JSValueToNumber(ctx, supersampling, nullptr));
    }
    // The names are matched in lower case, as script property names are case-sensitive: an option
    // spelled renderQuality or autoClear is not seen.
    const JSValueRef quality = property("renderquality");
    if (quality != nullptr && JSValueIsNumber(ctx, quality)) {
        settings.renderQuality = static_cast<float32>(JSValueToNumber(ctx, quality, nullptr));
    }
    const JSValueRef autoClear = property("autoclear");
    if (autoClear != nullptr && JSValueIsBoolean(ctx, autoClear)) {
        settings.autoClear = JSValueToBoolean(ctx, autoClear);
    }
    return settings;
}

// The most a target's sample count is counted as: GL's own maximum is not known here, and few allow more.
const int32 MAX_COUNTED_SAMPLES = 8;

// The bytes a target of size made with options takes (its texture's power-of-two sides, supersampling, multisampling,
// depth and stencil); 0 for a size of no pixels.
uint64 targetBytes(const Dimension2D& size, const GraphicsContext::InitializationOptions& options) {
    // Fractions are cut off just as in makeOffscreenContext, so both agree on which sizes have no
    // target: 300 x 0.5 becomes 300 x 0 and costs nothing. The two must be changed together.
    const uint32 width = static_cast<uint32>(size.width);
    const uint32 height = static_cast<uint32>(size.height);
    if (width == 0 || height == 0) {
        return 0;
    }
    return com::tessarine::core::graphics::AbstractGraphicsContext::renderTargetBytes(width, height, options,
                                                                                      maxTextureSize(),
                                                                                      MAX_COUNTED_SAMPLES);
}

// Takes the game's memory budget for a target of size made with options into charge (a collection of the game's
// garbage first, when it has no room); false, with an ERROR naming the size, when the budget has no room for it. A
// target of no pixels takes nothing.
bool chargeTarget(const Dimension2D& size, const GraphicsContext::InitializationOptions& options,
                  com::tessarine::core::util::MemoryBudget::Charge& charge) {
    // A size of no pixels returns true with the charge left as it came, so the caller goes on and
    // makes a context without a target.
    const uint64 bytes = targetBytes(size, options);
    if (bytes == 0 || WebKitContext::getInstance()->takeMemory(bytes, charge)) {
        return true;
    }
    // %g keeps each number short, so the text fits the buffer with room to spare: 4096 by 4096
    // reads "a canvas of 4096x4096 pixels", and 1234567 is written 1.23457e+06.
    char what[96];
    std::snprintf(what, sizeof what, "a canvas of %gx%g pixels", static_cast<double>(size.width),
                  static_cast<double>(size.height));
    QPLX_LOG_ERROR_MODULE("JS", "%s", WebKitContext::getInstance()->getMemoryBudget().describeRefusal(what, bytes));
    return false;
}

// A graphics context drawing into a new target of the node's size, shown by the node; empty for a zero size. The
// target's texture holds charge, the budget taken for it (chargeTarget), until its last holder lets go.
SPGraphicsContext makeOffscreenContext(const SPWebKitTexture& node, const GraphicsContext::InitializationOptions& options,
                                       bool autoClear, float32 renderQuality,
                                       com::tessarine::core::util::MemoryBudget::Charge&& charge) {
    const Dimension2D size = node->getSize();
    const uint32 width = static_cast<uint32>(size.width);
    const uint32 height = static_cast<uint32>(size.height);
    // The fresh frame takes the place of any earlier target, so a canvas resized to 300 x 0 no
    // longer shows its old picture. The script still gets its context object, only with an empty
    // graphics pointer, which ToDataURL and recreateContext test for.
    if (width == 0 || height == 0) {
        node->setFramebufferName(0);
        node->setTextureFrame(std::make_shared<TextureFrame>(std::make_shared<Texture2D>(),
                                                             Rectangle(0.0f, 0.0f, size.width, size.height)));
        return SPGraphicsContext();
    }
    const SPGraphicsContext graphics = GraphicsContext::createGraphicsContext();
    const SPTextureFrame target = graphics->initRenderToTexture(width, height, options);
    target->getTexture()->holdCharge(std::move(charge));
    // A new target is transparent black. A 2D context marks what it paints from here on, so drawing the canvas
    // may leave out the rest; WebGL draws straight into the framebuffer, which nothing marks, and bottom up.
    if (node->isWebGL()) {
        target->setBottomUp(true);
    } else {
        target->getTexture()->setNothingPainted();
    }
    graphics->setRenderQuality(renderQuality);
    graphics->setAutoClear(autoClear);
    node->setFramebufferName(static_cast<int32>(graphics->getFramebufferName()));
    node->setTextureFrame(target);
    // Comes after setTextureFrame, so that the size reported is that of the node with its new
    // target and not with the frame it had before.
    reportNativeAllocation(node->getMemorySize());
    return graphics;
}

// The scene renderer's own graphics context, which a screen canvas draws into, with the renderer and the node
// switched to screen drawing; empty, and logged, when there is no renderer to draw with.
SPGraphicsContext screenContext(const SPWebKitTexture& node) {
    const SPWebKitSceneRenderer renderer = sceneRenderer();
    // Tested before anything is switched: on failure neither the renderer nor the node is left in
    // screen drawing.
    if (!renderer || !renderer->getGraphicsContext()) {
        QPLX_LOG_ERROR_MODULE("JS", "A screen canvas needs the scene renderer's graphics context");
        return SPGraphicsContext();
    }
    // The context returned is the renderer's own and not a copy, so whatever the canvas draws or
    // sets on it acts on the renderer's context too. No budget is charged, as no new target is
    // made.
    renderer->setScreenCanvasMode(true);
    node->setScreenCanvas(true);
    const SPGraphicsContext graphics = renderer->getGraphicsContext();
    node->setFramebufferName(static_cast<int32>(graphics->getFramebufferName()));
    return graphics;
}

// Ties a new context object and its canvas to each other; null when no object could be made.
JSValueRef attachContext(JSContextRef ctx, JSObjectRef canvas, JSObjectRef context) {
    // Nothing is cached in this case, so the next getContext tries again from the start.
    if (context == nullptr) {
        return JSValueMakeNull(ctx);
    }
    // The two objects now refer to each other. JavaScriptCore's collector frees such a cycle once
    // neither can be reached from outside, so it need not be broken by hand.
    JSUtilities::setPropertyAsObject(ctx, canvas, CONTEXT_PROPERTY, context, false);
    JSUtilities::setPropertyAsObject(ctx, context, "canvas", canvas, false);
    return context;
}

// The one place where "webgl" contexts are made: on the screen or into a target of the canvas's own, by the
// WebGL screen-canvas mode and the "screencanvas" attribute; never auto-cleared.
JSValueRef makeWebGLContext(JSContextRef ctx, JSObjectRef canvas, const SPWebKitTexture& node, size_t argumentCount,
                            const JSValueRef arguments[]) {
    OffscreenSettings settings = readSettings(ctx, argumentCount, arguments);
    // Runs after readSettings and on the same argument, so the WebGL attributes are applied on top
    // of the options common to both kinds of context.
    JSWebGLRenderingContext::readAttributes(ctx, argumentCount > 1 ? arguments[1] : nullptr, settings.options,
                                            settings.renderQuality);
    const bool onScreen = JSWebGLRenderingContext::drawsOnScreen(JSCanvas::getWebGLScreenCanvasMode(),
                                                                 node->getAttribute("screencanvas", nullptr));
    com::tessarine::core::util::MemoryBudget::Charge charge;
    // A screen canvas draws into a framebuffer that exists already, so only a target of the
    // canvas's own is charged. A refusal returns before setWebGL, leaving the node unmarked.
    if (!onScreen && !chargeTarget(node->getSize(), settings.options, charge)) {
        return JSValueMakeNull(ctx);
    }
    // Has to come before makeOffscreenContext, which asks the node for this flag to choose between
    // a bottom-up target and one with paint marks.
    node->setWebGL(true);
    SPGraphicsContext graphics;
    if (onScreen) {
        graphics = screenContext(node);
        if (!graphics) {
            return JSValueMakeNull(ctx);
        }
        // The screen's context was not made with this canvas's options, so the stencil they may
        // ask for has to be requested from it separately.
        graphics->prepareStencilBuffer(settings.options);
    } else {
        graphics = makeOffscreenContext(node, settings.options, false, settings.renderQuality, std::move(charge));
    }
    return attachContext(ctx, canvas, JSWebGLRenderingContext::JSClass()->makeObject(ctx, graphics));
}

JSValueRef make2DContext(JSContextRef ctx, JSObjectRef canvas, const SPWebKitTexture& node, size_t argumentCount,
                         const JSValueRef arguments[]) {
    SPGraphicsContext graphics;
    const std::string screen = node->getAttribute("screencanvas", nullptr);
    // Just these two texts select the screen; any other, such as "yes", gives a target of the
    // canvas's own. On the screen the options argument is not read, since the context exists
    // already.
    if (screen == "true" || screen == "1") {
        graphics = screenContext(node);
        if (!graphics) {
            return JSValueMakeNull(ctx);
        }
    } else {
        const OffscreenSettings settings = readSettings(ctx, argumentCount, arguments);
        com::tessarine::core::util::MemoryBudget::Charge charge;
        if (!chargeTarget(node->getSize(), settings.options, charge)) {
            return JSValueMakeNull(ctx);
        }
        graphics = makeOffscreenContext(node, settings.options, settings.autoClear, settings.renderQuality,
                                        std::move(charge));
    }
    return attachContext(ctx, canvas, JSCanvasRenderingContext2D::JSClass()->makeObject(ctx, graphics));
}

// A size as a script gives it: text through the C conversion, anything else as a number (0 when none); numbers
// that are no canvas size take the default.
float32 sizeOf(JSContextRef ctx, JSValueRef value, float32 defaultSize) {
    double number = 0.0;
    if (JSValueIsString(ctx, value)) {
        // strtod reads the leading number and ignores the rest, so "640px" gives 640, while "wide"
        // gives 0 and not the default.
        number = std::strtod(JSUtilities::valueToString(ctx, value).c_str(), nullptr);
    } else {
        number = JSUtilities::toNumberOrDefault(ctx, value, 0.0);
    }
    // The upper bound keeps the later casts to uint32 in range: 2147483647 rounds to 2147483648 as
    // a float32, which still fits. So -5 or an infinite number takes the default, while 12.7 is
    // kept with its fraction, which is cut off only when a target is made.
    if (!std::isfinite(number) || number < 0.0 || number > 2147483647.0) {
        return defaultSize;
    }
    return static_cast<float32>(number);
}

JSValueRef getWidth(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    // Read from the node and not from what the script last assigned, so after a refused resize the
    // old width reads back.
    return node ? call.makeNumber(node->getSize().width) : call.undefined();
}

JSValueRef getHeight(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    return node ? call.makeNumber(node->getSize().height) : call.undefined();
}

// Makes the offscreen context of the canvas's context object anew at the node's size, its target holding charge (see
// JSCanvas::RecreateExistingContext).
void recreateContext(JSContextRef ctx, JSObjectRef canvasObject, com::tessarine::core::util::MemoryBudget::Charge&& charge) {
    const SPWebKitTexture node = canvasNodeOf(ctx, canvasObject);
    CanvasContextRecord* record = JSCanvas::getContextRecord(ctx, contextObjectOf(ctx, canvasObject));
    // Without a record there is nothing to remake: the first getContext will use the node's size
    // of that moment. A screen canvas has no target of its own, and a destroyed record is left as
    // it is.
    if (!node || record == nullptr || node->isScreenCanvas() || record->isDestroyed()) {
        return;
    }
    // A context without a target (a zero size) starts again from the defaults.
    GraphicsContext::InitializationOptions options;
    bool autoClear = false;
    if (const SPGraphicsContext old = record->getGraphicsContext()) {
        // Flushed while the record still holds it, before the new context takes its place.
        old->flush();
        options = old->getInitializationOptions();
        autoClear = old->isAutoClear();
    }
    // Only the graphics context inside the record is exchanged. The script's context object stays
    // the same one and goes on working, now on an empty picture.
    record->setGraphicsContext(makeOffscreenContext(node, options, autoClear, GraphicsContext::getDefaultRenderQuality(),
                                                    std::move(charge)));
    // The new graphics context draws with a new context's styles: the styles given before must not read back.
    JSCanvasRenderingContext2D::forgetStyles(ctx, contextObjectOf(ctx, canvasObject));
}

void resize(JSContextRef ctx, JSObjectRef object, const SPWebKitTexture& node, Dimension2D size) {
    const Dimension2D current = node->getSize();
    // Assigning the current size again changes nothing: the picture, the styles and the budget all
    // stay as they are.
    if (size.width == current.width && size.height == current.height) {
        return;
    }
    const uint32 maximum = maxTextureSize();
    // A size is taken or refused as a whole: with a maximum of 4096, a width of 5000 on a 300 x
    // 150 canvas leaves it at 300 x 150. A maximum of 0 means unknown and lets any size through to
    // the budget.
    if (maximum != 0 && !node->isScreenCanvas() && (size.width > maximum || size.height > maximum)) {
        QPLX_LOG_ERROR_MODULE("JS", "Canvas size %gx%g exceeds the max texture size (%u): the canvas stays %gx%g",
                              size.width, size.height, maximum, current.width, current.height);
        return;
    }
    // A canvas with an offscreen context makes its target anew at the new size, with the options it was made with.
    const CanvasContextRecord* record = JSCanvas::getContextRecord(ctx, contextObjectOf(ctx, object));
    // These have to be the options recreateContext will pick, the old context's or the defaults
    // when there is none; otherwise the charge would not match the target that is made.
    GraphicsContext::InitializationOptions options;
    if (record != nullptr && record->getGraphicsContext()) {
        options = record->getGraphicsContext()->getInitializationOptions();
    }
    // The new target is made while the old one still exists: the budget must have room for both.
    com::tessarine::core::util::MemoryBudget::Charge charge;
    // Without a context no target is made now, so the canvas is resized free of charge and the
    // budget is asked later, by getContext.
    if (!node->isScreenCanvas() && record != nullptr && !chargeTarget(size, options, charge)) {
        QPLX_LOG_ERROR_MODULE("JS", "The canvas stays %gx%g", current.width, current.height);
        return;
    }
    // recreateContext takes the target's size from the node, so the new size must be set first.
    node->setSize(size.width, size.height);
    recreateContext(ctx, object, std::move(charge));
    node->setNeedsLayout();
}

void setWidth(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    if (node) {
        // Each setter changes one side and passes the other on as it stands. A script that takes a
        // 300 x 150 canvas with a context to 800 x 600 therefore passes through 800 x 150 and
        // makes two targets.
        resize(call.ctx, call.self, node,
               Dimension2D(sizeOf(call.ctx, call.args[0], JSCanvas::DEFAULT_WIDTH), node->getSize().height));
    }
}

void setHeight(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    if (node) {
        resize(call.ctx, call.self, node,
               Dimension2D(node->getSize().width, sizeOf(call.ctx, call.args[0], JSCanvas::DEFAULT_HEIGHT)));
    }
}

JSValueRef getSrc(const BindingCall& call) {
    const JSValueRef src = JSUtilities::getPropertyAsValue(call.ctx, call.self, SRC_PROPERTY);
    return src != nullptr ? src : call.undefined();
}

void setSrc(const BindingCall& call) {
    // The value is only kept, whatever its type, and reads back as given; no picture is loaded
    // from it.
    JSUtilities::setPropertyAsValue(call.ctx, call.self, SRC_PROPERTY, call.args[0], false);
}

JSValueRef getScreenCanvas(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    const std::string text = node ? node->getAttribute("screencanvas", nullptr) : std::string();
    // An attribute not set reads as undefined, which a script can tell from false, the answer for
    // a text such as "no".
    if (text.empty()) {
        return call.undefined();
    }
    return call.makeBoolean(text == "1" || text == "true");
}

void setScreenCanvas(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    if (node) {
        // Stores the attribute and no more. It is consulted when a context is made, so a change
        // after getContext does not move an existing context on or off the screen.
        node->setAttribute("screencanvas", call.string(0));
    }
}

JSValueRef dispatchEvent(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    // The count is tested before args[0] is read, as a script may call this with no argument; the
    // call then does nothing. The canvas itself is returned in each case.
    if (node && call.count > 0) {
        const JSObjectRef event = JSUtilities::valueToObject(call.ctx, call.args[0]);
        if (event != nullptr) {
            node->dispatchEventObject(call.ctx, event);
        }
    }
    return call.self;
}

// The canvas's position on the page does not enter: left and top are fixed at 0, so a 300 x 150
// canvas gives right 300 and bottom 150. A value that is no canvas gives a rectangle of zeros.
JSValueRef getClientBoundingRect(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    const Dimension2D size = node ? node->getSize() : Dimension2D(0.0f, 0.0f);
    const JSObjectRef rect = JSObjectMake(call.ctx, nullptr, nullptr);
    const struct {
        const char* name;
        float32 value;
    } fields[] = {{"left", 0.0f},         {"top", 0.0f},           {"right", size.width},
                  {"bottom", size.height}, {"width", size.width}, {"height", size.height}};
    for (const auto& field : fields) {
        JSUtilities::setPropertyAsValue(call.ctx, rect, field.name, call.makeNumber(field.value), false);
    }
    return rect;
}

// The canvas has nothing to add to the callbacks of its parent classes, which JavaScriptCore runs
// as well.
void initialize(JSContextRef, JSObjectRef) {}

void finalize(JSObjectRef) {}

// The PNG bytes of the context's whole picture, without alpha.
SPData encodePicture(GraphicsContext& graphics) {
    const uint32 width = graphics.getWidth();
    const uint32 height = graphics.getHeight();
    const SPImageData pixels = graphics.getImageData(0, 0, width, height, false, nullptr);
    // Failures are thrown from here on; ToDataURL catches them, logs the reason and answers with
    // the bare prefix.
    if (!pixels || pixels->pixels == nullptr) {
        throw std::runtime_error("the pixels could not be read");
    }
    com::tessarine::core::Image image;
    // Four bytes a pixel, so 300 x 150 makes 180000 bytes. Widening to int64 before multiplying
    // matters: 40000 x 40000 x 4 would overflow 32 bits.
    if (!image.initWithBytes(pixels->pixels, static_cast<int64>(width) * height * 4,
                             com::tessarine::core::Image::FORMAT_RAW, static_cast<int32>(width),
                             static_cast<int32>(height), 8)) {
        throw std::runtime_error("the pixels make no image");
    }
    const auto fileSystem = com::tessarine::core::framework::Application::getInstance()->getFileSystem();
    // The PNG makes a round trip through a file of one fixed name in temporary storage, so two
    // encodings must not run at the same time.
    const std::string path = fileSystem->getFullPath(FileSystem::TEMPORARY_STORAGE, DATA_URL_FILE);
    if (!image.saveToFile(path, true)) {
        throw std::runtime_error("the PNG could not be written");
    }
    const SPData bytes = fileSystem->loadFile(FileSystem::TEMPORARY_STORAGE, DATA_URL_FILE);
    // Removed only once its bytes are in memory.
    fileSystem->deleteFile(FileSystem::TEMPORARY_STORAGE, DATA_URL_FILE);
    return bytes;
}

} // namespace

// Both settings are static and so shared by all canvases; releaseClass does not reset them.
int32 JSCanvas::webGLScreenCanvasMode = 0;
bool JSCanvas::webGLEnabled = true;

JSCanvas::JSCanvas() : JSBindingClass(true) {
    constructorName = "HTMLCanvasElement";
}

void JSCanvas::init() {
    const JSPropertyAttributes none = kJSPropertyAttributeNone;
    const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly;
    // JavaScriptCore finds the end of each table by the entry with a null name, so new entries
    // must go before it.
    static const JSStaticValue values[] = {
        {"width", bindingGetter<getWidth>, bindingSetter<setWidth>, none},
        {"height", bindingGetter<getHeight>, bindingSetter<setHeight>, none},
        {"src", bindingGetter<getSrc>, bindingSetter<setSrc>, none},
        {"screencanvas", bindingGetter<getScreenCanvas>, bindingSetter<setScreenCanvas>, none},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"getContext", bindingFunction<GetContext>, readOnly},
        {"dispatchEvent", bindingFunction<dispatchEvent>, readOnly},
        {"toDataURL", bindingFunction<ToDataURL>, readOnly},
        {"getClientBoundingRect", bindingFunction<getClientBoundingRect>, readOnly},
        {nullptr, nullptr, 0},
    };
    // The parent class is what lets JSImage's node lookup, and with it canvasNodeOf, work on a
    // canvas. JSImage::JSClass() makes that class on demand, so the order in which the two are
    // first used does not matter.
    defineClass("HTMLCanvasElement", values, functions, initialize, finalize, JSImage::JSClass()->getClassRef());
}

JSObjectRef JSCanvas::makeObject(JSContextRef ctx) {
    const SPWebKitTexture node = newCanvasNode(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    // The private data is a heap-allocated shared pointer, so the script object holds a share in
    // the node. It passes through a void pointer, so it must be read back as exactly an
    // SPWebKitNode and not as an SPWebKitTexture.
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

std::string JSCanvas::getTagName() {
    return "canvas";
}

void JSCanvas::releaseClass() {
    // The default is static, so a value set while this class was in use would otherwise outlive
    // it.
    GraphicsContext::setDefaultAntialias(true);
    JSAbstractObject::releaseClass();
}

JSObjectRef JSCanvas::createScreenCanvas(JSContextRef ctx) {
    const SPWebKitSceneRenderer renderer = sceneRenderer();
    const SPGraphicsContext graphics = renderer ? renderer->getGraphicsContext() : SPGraphicsContext();
    const float32 width = graphics ? static_cast<float32>(graphics->getWidth()) : DEFAULT_WIDTH;
    const float32 height = graphics ? static_cast<float32>(graphics->getHeight()) : DEFAULT_HEIGHT;
    const SPWebKitTexture node = newCanvasNode(width, height);
    // The flag and the attribute do different work. The flag exempts the canvas from resize's size
    // limit and budget even before it has a context; the attribute makes a later getContext("2d")
    // choose the screen.
    node->setScreenCanvas(true);
    node->setAttribute("screencanvas", "1");
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

CanvasContextRecord* JSCanvas::getContextRecord(JSContextRef ctx, JSValueRef contextObject) {
    // Tries the 2D kind first, then WebGL. Callers pass a null object when the canvas has no
    // context, and take a null record as the answer for that.
    CanvasContextRecord* record = JSCanvasRenderingContext2D::getRecord(ctx, contextObject);
    return record != nullptr ? record : JSWebGLRenderingContext::getRecord(ctx, contextObject);
}

void JSCanvas::RecreateExistingContext(JSContextRef ctx, JSObjectRef canvasObject) {
    const SPWebKitTexture node = canvasNodeOf(ctx, canvasObject);
    const CanvasContextRecord* record = getContextRecord(ctx, contextObjectOf(ctx, canvasObject));
    if (!node || record == nullptr) {
        return;
    }
    GraphicsContext::InitializationOptions options;
    if (record->getGraphicsContext()) {
        options = record->getGraphicsContext()->getInitializationOptions();
    }
    com::tessarine::core::util::MemoryBudget::Charge charge;
    // A refusal returns before anything is touched, so the context goes on drawing into its old
    // target. A screen canvas is not charged, and recreateContext then leaves it alone.
    if (!node->isScreenCanvas() && !chargeTarget(node->getSize(), options, charge)) {
        return;
    }
    recreateContext(ctx, canvasObject, std::move(charge));
}

JSValueRef JSCanvas::GetContext(const BindingCall& call) {
    const SPWebKitTexture node = canvasNodeOf(call.ctx, call.self);
    if (!node) {
        return call.makeNull();
    }
    const std::string type = call.string(0);
    const bool webGL = type == "webgl" || type == "experimental-webgl";
    if (type == "2d") {
        // A canvas has one context object. Once made it is returned to every later call, whichever
        // of the known types is asked for, and the options of those calls are not read.
        const JSObjectRef existing = contextObjectOf(call.ctx, call.self);
        return existing != nullptr ? existing : make2DContext(call.ctx, call.self, node, call.count, call.args);
    }
    if (webGL) {
        // Without WebGL nothing changes; with it the page turns to WebGL mode even for a context of the other kind.
        if (!JSWebGLRenderingContext::isAvailable()) {
            return call.makeNull();
        }
        if (const SPWebKitSceneRenderer renderer = sceneRenderer()) {
            renderer->setWebGLMode(true);
        }
        const JSObjectRef existing = contextObjectOf(call.ctx, call.self);
        return existing != nullptr ? existing : makeWebGLContext(call.ctx, call.self, node, call.count, call.args);
    }
    QPLX_LOG_ERROR_MODULE("JS", "Not implemented canvas context type: %s", type.substr(0, MAX_LOGGED_TYPE_BYTES));
    return call.makeNull();
}

JSValueRef JSCanvas::ToDataURL(const BindingCall& call) {
    const CanvasContextRecord* record = getContextRecord(call.ctx, contextObjectOf(call.ctx, call.self));
    const SPGraphicsContext graphics = record != nullptr ? record->getGraphicsContext() : SPGraphicsContext();
    // Covers a canvas without a context as well as one of zero size, whose record holds no
    // graphics context; neither is logged as an error.
    if (!graphics) {
        return call.makeString(EMPTY_DATA_URL);
    }
    try {
        return call.makeString(EMPTY_DATA_URL +
                               com::tessarine::core::util::StringUtils::base64Encode(encodePicture(*graphics)));
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR_MODULE("JS", "Error while converting canvas to base64 string (toDataURL): %s", e.what());
        return call.makeString(EMPTY_DATA_URL);
    }
}

void JSCanvas::setWebGLScreenCanvasMode(int32 mode) {
    // Read when a WebGL context is made, so a change does not reach the contexts that exist
    // already.
    webGLScreenCanvasMode = mode;
}

int32 JSCanvas::getWebGLScreenCanvasMode() {
    return webGLScreenCanvasMode;
}

void JSCanvas::setWebGLEnabled(bool enabled) {
    webGLEnabled = enabled;
}

bool JSCanvas::isWebGLEnabled() {
    return webGLEnabled;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
