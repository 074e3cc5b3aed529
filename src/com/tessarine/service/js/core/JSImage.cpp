#include "com/tessarine/service/js/core/JSImage.h"

#include <boost/bind/bind.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Texture2D.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/service/js/ImageSource.h"
#include "com/tessarine/service/js/NativeAllocationBudget.h"
#include "com/tessarine/service/js/WaitingRoom.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitSceneRenderer.h"
#include "com/tessarine/service/js/WebKitVirtualTimeline.h"
#include "com/tessarine/service/js/core/BindingCall.h"
#include "com/tessarine/service/js/core/ClassTestMemo.h"
#include "com/tessarine/service/js/core/ImageCache.h"
#include "com/tessarine/service/js/core/JSCanvas.h"
#include "com/tessarine/service/js/core/JSNode.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPData;
using com::tessarine::core::SPImage;
using com::tessarine::core::SPTextureFrame;
using com::tessarine::core::Texture2D;
using com::tessarine::core::TextureFrame;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

const JSPropertyAttributes readOnly = kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete;

// The largest side a picture may have: read from the screen's context on the first decode that finds one.
uint32 maxTextureSize = 0;

uint32 readMaxTextureSize() {
    if (maxTextureSize == 0) {
        const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
        if (renderer && renderer->getGraphicsContext()) {
            maxTextureSize = renderer->getGraphicsContext()->getMaxTextureSize();
        }
    }
    return maxTextureSize;
}

JSContextRef globalContext() {
    return WebKitContext::getInstance()->getGlobalContext();
}

void setNumber(const SPWebKitTexture& node, const char* name, double value) {
    if (node->getJSObject() != nullptr) {
        JSContextRef ctx = globalContext();
        JSUtilities::setPropertyAsValue(ctx, node->getJSObject(), name, JSValueMakeNumber(ctx, value), false);
    }
}

// The size of the picture loaded, which the game may change, and its natural size, which a game reads to tell a picture
// from none (`img.complete && img.naturalWidth > 0`).
void setSize(const SPWebKitTexture& node, double width, double height) {
    setNumber(node, "width", width);
    setNumber(node, "height", height);
    setNumber(node, "naturalWidth", width);
    setNumber(node, "naturalHeight", height);
}

// The end of a load, either way: the image owes no event for its src, and its object may be collected again unless the
// page holds it.
void finishLoad(const SPWebKitTexture& node, const char* type) {
    node->markLoadAnswered();
    node->dispatchEvent(type);
    if (node->getParent() == nullptr) {
        node->unprotectJSObject();
    }
}

void dispatchImageLoad(const SPWebKitTexture& node) {
    if (node->getJSObject() != nullptr) {
        JSUtilities::setPropertyAsBool(globalContext(), node->getJSObject(), "complete", true, false);
    }
    finishLoad(node, "load");
}

void dispatchImageError(const SPWebKitTexture& node) {
    finishLoad(node, "error");
}

SPWebKitTexture textureOf(JSContextRef ctx, JSObjectRef object) {
    return std::dynamic_pointer_cast<WebKitTexture>(JSNode::getNativeNode(ctx, object));
}

JSValueRef getSrc(const BindingCall& call) {
    const SPWebKitTexture node = textureOf(call.ctx, call.self);
    return call.makeString(node ? node->getSrc() : std::string());
}

void setSrc(const BindingCall& call) {
    const SPWebKitTexture node = textureOf(call.ctx, call.self);
    if (!node) {
        return;
    }
    const std::string src = call.string(0);
    if (src != node->getSrc()) {
        // The node's picture will no longer be the old source's: the cache must not hand its frame out for it.
        ImageCache::forgetNode(node.get(), node->getSrc());
    }
    node->setSrc(src);
    node->protectJSObject();
    // An image has one load step in the queue, which reads its src when it runs: a src given again keeps the step's
    // place, so that an image given a src every frame neither pushes the steps of the others back for ever nor makes
    // a hundred steps of a hundred srcs.
    if (node->isLoadQueued()) {
        return;
    }
    node->setLoadQueued(true);
    WebKitContext::getInstance()->getVirtualTimeline()->postTask(boost::bind(&JSImage::ImageSrcCallback, node), [node] {
        // A step whose image ended, or already answered its last src (a read of that src reached it first), leaves
        // the queue without taking the frame's turn.
        if (!node->isEnded() && node->isLoadPending()) {
            return true;
        }
        node->setLoadQueued(false);
        return false;
    });
}

JSValueRef getOpaque(const BindingCall& call) {
    const SPWebKitTexture node = textureOf(call.ctx, call.self);
    return call.makeBoolean(node && node->getTextureFrame() && node->getTextureFrame()->isOpaque());
}

void setOpaque(const BindingCall& call) {
    const SPWebKitTexture node = textureOf(call.ctx, call.self);
    if (node && node->getTextureFrame()) {
        node->getTextureFrame()->setOpaque(call.boolean(0));
    }
}

JSValueRef dispose(const BindingCall& call) {
    const SPWebKitTexture node = textureOf(call.ctx, call.self);
    if (node) {
        node->releaseTexture();
        ImageCache::removeEntry(node->getSrc());
    }
    return call.undefined();
}

void initialize(JSContextRef ctx, JSObjectRef object) {
    JSUtilities::setPropertyAsBool(ctx, object, "complete", false, false);
    // An image has no natural size until a picture loads; a canvas, whose class is made from this one, has none.
    if (!JSCanvas::isObjectOfClass(ctx, object)) {
        JSUtilities::setPropertyAsValue(ctx, object, "naturalWidth", JSValueMakeNumber(ctx, 0), false);
        JSUtilities::setPropertyAsValue(ctx, object, "naturalHeight", JSValueMakeNumber(ctx, 0), false);
    }
}

// The Image or canvas element object last found by getElementNode: a drawing loop draws one image many times.
ClassTestMemo elementMemo;

// Also run for canvas objects, whose class is made from this one.
void finalize(JSObjectRef object) {
    elementMemo.forget(object);
}

JSObjectRef construct(JSContextRef ctx, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
    return JSImage::JSClass()->makeObject(ctx);
}

} // namespace

JSImage::JSImage() : JSBindingClass(true) {
    constructorName = "Image";
}

void JSImage::init() {
    static const JSStaticValue values[] = {
        {"src", bindingGetter<getSrc>, bindingSetter<setSrc>, kJSPropertyAttributeDontDelete},
        {"onload", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"onerror", JSNode::getEventHandlerProperty, JSNode::setEventHandlerProperty, kJSPropertyAttributeDontDelete},
        {"PevrixJSOpaque", bindingGetter<getOpaque>, bindingSetter<setOpaque>, kJSPropertyAttributeDontDelete},
        {nullptr, nullptr, nullptr, 0},
    };
    static const JSStaticFunction functions[] = {
        {"dispose", bindingFunction<dispose>, readOnly},
        {nullptr, nullptr, 0},
    };
    defineClass("Image", values, functions, initialize, finalize, JSNode::JSClass()->getClassRef());
}

JSObjectRef JSImage::makeObject(JSContextRef ctx) {
    const SPTextureFrame frame = std::make_shared<TextureFrame>(std::make_shared<Texture2D>());
    const SPWebKitTexture node = WebKitTexture::New(frame);
    node->setLayoutMode(WebKitNode::LAYOUT_ABSOLUTE);
    return makeObjectWithPrivate(ctx, new SPWebKitNode(node));
}

std::string JSImage::getTagName() {
    return "img";
}

void JSImage::exportConstructor(JSContextRef ctx) {
    const JSObjectRef constructor = makeConstructor(ctx, construct);
    if (constructor == nullptr) {
        return;
    }
    const JSObjectRef global = JSContextGetGlobalObject(ctx);
    JSUtilities::setPropertyAsObject(ctx, global, "Image", constructor, false);
    JSUtilities::setPropertyAsObject(ctx, global, "HTMLImageElement", constructor, false);
}

void JSImage::releaseClass() {
    elementMemo.clear();
    WebKitTexture::clearTextureReducerRules();
    JSAbstractObject::releaseClass();
}

SPWebKitTexture JSImage::getTextureNode(JSContextRef ctx, JSValueRef value) {
    return std::dynamic_pointer_cast<WebKitTexture>(JSNode::getNativeNode(ctx, value));
}

SPWebKitTexture JSImage::getElementNode(JSContextRef ctx, JSValueRef value, bool& canvas) {
    if (!elementMemo.recall(value, canvas)) {
        canvas = false;
        const JSClassRef images = JSClass()->getClassRef();
        if (value == nullptr || images == nullptr || !JSValueIsObjectOfClass(ctx, value, images)) {
            return SPWebKitTexture();
        }
        canvas = JSCanvas::isObjectOfClass(ctx, value);
        elementMemo.remember(value, canvas);
    }
    // The class is made from the Node class, whose objects hold their node as private data.
    const auto* held = static_cast<SPWebKitNode*>(JSObjectGetPrivate(const_cast<JSObjectRef>(value)));
    return held != nullptr ? std::dynamic_pointer_cast<WebKitTexture>(*held) : SPWebKitTexture();
}

namespace {

// Runs a step of node's load; one that throws ends the load with an ERROR and the image's error event.
template <typename Step> void reportingFailures(const SPWebKitTexture& node, const Step& step) {
    try {
        step();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: %s", node->getDisplaySrc(), e.what());
        dispatchImageError(node);
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: Unknown", node->getDisplaySrc());
        dispatchImageError(node);
    }
}

// Whether pictures are kept as their pixels until they are drawn or go to WebGL (a page with WebGL), rather than built
// into textures.
bool keepsPixels() {
    const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
    return renderer && renderer->isWebGLMode();
}

// Gives node the picture of its src as pixels. They are built into its texture when it is first drawn, and only into
// an empty one: a new frame of its own, so that the texture built for its picture before is not drawn in their place,
// nor another image's picture changed.
void keepPixels(const SPWebKitTexture& node, const SPImage& image) {
    node->releaseOwnTexture();
    node->setImage(image);
    setSize(node, image->getWidth(), image->getHeight());
}

} // namespace

void JSImage::ImageSrcCallback(const SPWebKitTexture& node) {
    node->setLoadQueued(false);
    if (node->isEnded() || !node->isLoadPending()) {
        return;
    }
    QPLX_LOG_DEBUG_MODULE("JS", "\n Loading Image %s", node->getDisplaySrc());
    reportingFailures(node, [&node] {
        if (node->isDataURI()) {
            int32 fileType = 0;
            SPData bytes = ImageSource::decodeDataURI(node->getSrc(), fileType);
            loadImageFromSPData(bytes, node, fileType);
            return;
        }
        const SPTextureFrame cached = ImageCache::findFrame(node->getSrc());
        if (cached) {
            loadImageFromCachedTextureFrame(node, cached);
            return;
        }
        const std::string src = node->getSrc();
        WebKitContext::getInstance()->loadResourceAsync(
            src, [node, src](const SPData& data, const com::tessarine::core::SPError& error) {
                imageWebCallback(node, src, data, error);
            });
    });
}

namespace {

using com::tessarine::service::js::CollectionBeforeRefusal;
using com::tessarine::core::util::MemoryBudget;

// What the decoder and the budget let a load make (the largest side, 0 while unknown, and the most pixels), and
// whether a picture is kept as its pixels (WebGL mode) rather than as a texture.
struct PictureLimits {
    uint32 maximum;
    int64 pixels;
    bool keepsPixels;
};

PictureLimits pictureLimits() {
    const uint32 maximum = readMaxTextureSize();
    return PictureLimits{maximum, ImageSource::pixelLimit(WebKitContext::getInstance()->getMemoryBudget(), maximum),
                         keepsPixels()};
}

bool withinLimits(const PictureLimits& limits, uint32 width, uint32 height) {
    return static_cast<int64>(width) * height <= limits.pixels &&
           (limits.maximum == 0 || (width <= limits.maximum && height <= limits.maximum));
}

// The bytes of the game's memory budget a picture of width × height takes: its texture, or in WebGL mode its pixels.
uint64 pictureBytes(uint32 width, uint32 height, bool keepsPixels) {
    return keepsPixels ? static_cast<uint64>(width) * height * 4 : WebKitTexture::textureBytes(width, height);
}

// The ERROR that says the budget is used up, and the error event.
void refusePicture(const SPWebKitTexture& node, uint32 width, uint32 height, uint64 bytes) {
    QPLX_LOG_ERROR_MODULE("JS", "\n Failed to load Image: %s (%s)", node->getDisplaySrc(),
                          ImageSource::budgetRefusal(WebKitContext::getInstance()->getMemoryBudget(), width, height,
                                                     bytes));
    dispatchImageError(node);
}

// Decodes data as the format of fileType and finishes node's load, charge holding the budget for it (or, when it
// holds nothing yet or holds another size, charged now, without waiting: the pixels are decoded already).
void finishPicture(SPData data, const SPWebKitTexture& node, int32 fileType, MemoryBudget::Charge&& charge) {
    const PictureLimits limits = pictureLimits();
    SPImage image = ImageSource::decode(data, fileType, limits.pixels);
    data.reset();
    if (!image || node->isEnded()) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Failed to load Image: %s", node->getDisplaySrc());
        dispatchImageError(node);
        return;
    }
    const uint32 width = static_cast<uint32>(image->getWidth());
    const uint32 height = static_cast<uint32>(image->getHeight());
    // Without a screen context the limit is unknown; the texture build is then the only check.
    if (limits.maximum != 0 && (width > limits.maximum || height > limits.maximum)) {
        QPLX_LOG_ERROR_MODULE("JS", "%s image (%ux%u) exceeds max texture size (%u)", node->getSrc(), width, height,
                              limits.maximum);
        dispatchImageError(node);
        return;
    }
    const uint64 bytes = pictureBytes(width, height, limits.keepsPixels);
    if (charge.getBytes() != bytes && !WebKitContext::getInstance()->takeMemory(bytes, charge)) {
        refusePicture(node, width, height, bytes);
        return;
    }
    if (limits.keepsPixels) {
        image->holdCharge(std::move(charge));
        keepPixels(node, image);
        dispatchImageLoad(node);
        reportNativeAllocation(static_cast<int32>(width * height * 4));
        return;
    }
    // Build into a frame of this node alone: another image's picture must not change with this load.
    node->takeOwnFrame();
    if (node->createTextureFromImage(image, true, std::move(charge))) {
        QPLX_LOG_DEBUG_MODULE("JS", "\n Image Loaded succesfully: %s", node->getDisplaySrc());
        setSize(node, width, height);
        ImageCache::registerNode(node.get());
        dispatchImageLoad(node);
        reportNativeAllocation(node->getMemorySize());
    } else {
        QPLX_LOG_ERROR_MODULE("JS", "\n Image Loaded but cant create texture: %s", node->getDisplaySrc());
        dispatchImageError(node);
    }
}

// Whether the bytes of node's src can be had again when its picture is granted room: a data URI's are in its src, a
// file of the game's storage is read again; only a network body cannot be.
bool readsAgain(const SPWebKitTexture& node) {
    if (node->isDataURI()) {
        return true;
    }
    try {
        return !WebKitContext::getInstance()->locateResource(node->getSrc()).isNetwork;
    } catch (const std::exception&) {
        return false;
    }
}

// The bytes of node's src had again (readsAgain): a data URI decoded from its src, a file read again.
SPData readAgain(const SPWebKitTexture& node) {
    if (node->isDataURI()) {
        int32 fileType = 0;
        return ImageSource::decodeDataURI(node->getSrc(), fileType);
    }
    return WebKitContext::getInstance()->loadResource(node->getSrc());
}

// Fetches node's network src again, whose body its picture let go of while it waited for room, and finishes the load
// with the charge it was granted, unless wanted says the load was given up meanwhile.
void fetchAgain(const SPWebKitTexture& node, const std::function<bool()>& wanted, MemoryBudget::Charge&& charge) {
    const auto granted = std::make_shared<MemoryBudget::Charge>(std::move(charge));
    WebKitContext::getInstance()->loadResourceAsync(
        node->getSrc(), [node, wanted, granted](const SPData& data, const com::tessarine::core::SPError& error) {
            if (!wanted()) {
                return;
            }
            if (error) {
                QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: %s", node->getDisplaySrc(),
                                      error->getMessage());
                dispatchImageError(node);
                return;
            }
            if (!data) {
                QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: Unkown", node->getDisplaySrc());
                dispatchImageError(node);
                return;
            }
            reportingFailures(node, [&] {
                finishPicture(data, node, com::tessarine::core::io::FileSystem::getFileType(data), std::move(*granted));
            });
        });
}

} // namespace

void JSImage::imageWebCallback(const SPWebKitTexture& node, const std::string& src, const SPData& data,
                               const com::tessarine::core::SPError& error) {
    // A read answers the image's last src, also when that src was given again after the read began; once it is
    // answered, a later read of it adds nothing. A read of a src the image has left is dropped undecoded: no image
    // waits for it, and its picture would leave the cache at once.
    if (node->isEnded() || !node->isLoadPending() || node->getSrc() != src) {
        return;
    }
    if (error) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: %s", node->getDisplaySrc(),
                              error->getMessage());
        dispatchImageError(node);
    } else if (data) {
        loadImageFromSPData(data, node, com::tessarine::core::io::FileSystem::getFileType(data));
    } else {
        QPLX_LOG_ERROR_MODULE("JS", "\n Exception loading Image: %s Exception: Unkown", node->getDisplaySrc());
        dispatchImageError(node);
    }
}

void JSImage::loadImageFromSPData(SPData data, const SPWebKitTexture& node, int32 fileType) {
    const PictureLimits limits = pictureLimits();
    // A picture of more pixels than the largest texture holds can never be shown, nor one larger than a game's
    // picture may be: the decoder refuses either from its header. One the game's memory budget has no room for is
    // refused from its header too, before it is decoded. A picture whose header gives no size is charged once it is
    // decoded, and does not wait: its pixels would be held outside the budget meanwhile.
    uint32 width = 0;
    uint32 height = 0;
    if (!com::tessarine::core::Image::readSize(data, width, height) || !withinLimits(limits, width, height)) {
        finishPicture(std::move(data), node, fileType, MemoryBudget::Charge());
        return;
    }
    const uint64 bytes = pictureBytes(width, height, limits.keepsPixels);
    const uint64 load = node->getLoadNumber();
    // While it waits, a picture holds only what cannot be had again: a data URI is decoded from the image's src, a
    // file of the game's storage read again, once the budget has room for it. A network body is held, unless the
    // waiting room has no space for it: it is then fetched again.
    const bool again = readsAgain(node);
    WaitingRoom::Request request;
    request.bytes = bytes;
    request.heldBytes = again ? 0 : data->getLength();
    // The load is no longer wanted once the image was given a src since, or answered this one by another read of it.
    const auto wanted = [node, load] {
        return !node->isEnded() && node->getLoadNumber() == load && node->isLoadPending();
    };
    request.wanted = wanted;
    const auto held = std::make_shared<SPData>(again ? SPData() : data);
    if (!again) {
        request.letGo = [held] { held->reset(); };
    }
    request.answered = [node, wanted, again, held, fileType, width, height,
                        bytes](CollectionBeforeRefusal::Answer answer, MemoryBudget::Charge&& charge) {
        // A src given while the answers were told drops this load.
        if (!wanted()) {
            return;
        }
        reportingFailures(node, [&] {
            if (answer != CollectionBeforeRefusal::Answer::GRANTED) {
                refusePicture(node, width, height, bytes);
                return;
            }
            if (*held) {
                finishPicture(std::move(*held), node, fileType, std::move(charge));
            } else if (again) {
                finishPicture(readAgain(node), node, fileType, std::move(charge));
            } else {
                fetchAgain(node, wanted, std::move(charge));
            }
        });
    };
    MemoryBudget::Charge charge;
    switch (WebKitContext::getInstance()->takeMemoryOrWait(std::move(request), charge)) {
    case CollectionBeforeRefusal::Answer::GRANTED:
        finishPicture(std::move(data), node, fileType, std::move(charge));
        return;
    case CollectionBeforeRefusal::Answer::REFUSED:
        refusePicture(node, width, height, bytes);
        return;
    case CollectionBeforeRefusal::Answer::WAIT:
        // Tried again each frame until a collection made for it has answered, within a bound of the game's clock.
        // An image given another src, or ended, drops it.
        QPLX_LOG_DEBUG_MODULE("JS", "\n Image %s waits for room in the game's memory budget", node->getDisplaySrc());
        return;
    }
}

void JSImage::loadImageFromCachedTextureFrame(const SPWebKitTexture& node, const SPTextureFrame& frame) {
    node->setTextureFrame(frame);
    const com::tessarine::core::Dimension2D picture = WebKitTexture::pictureSize(*frame);
    setSize(node, picture.width, picture.height);
    ImageCache::registerNode(node.get());
    QPLX_LOG_DEBUG_MODULE("JS", "\n Image Loaded from cache: %s", node->getDisplaySrc());
    dispatchImageLoad(node);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
