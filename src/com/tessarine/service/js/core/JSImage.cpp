#include "com/tessarine/service/js/core/JSImage.h"

#include <boost/bind/bind.hpp>

#include <exception>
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

void setSize(const SPWebKitTexture& node, double width, double height) {
    setNumber(node, "width", width);
    setNumber(node, "height", height);
}

// The end of a load, either way: the object may be collected again unless the page holds it.
void finishLoad(const SPWebKitTexture& node, const char* type) {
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
    const uint64 load = node->getLoadNumber();
    // A load step that a later src made useless gives its turn to the next task: a hundred srcs of one image must not
    // hold back the pictures asked for after them by a hundred frames.
    WebKitContext::getInstance()->getVirtualTimeline()->postTask(
        boost::bind(&JSImage::ImageSrcCallback, node, load),
        [node, load] { return !node->isEnded() && node->getLoadNumber() == load; });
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

void JSImage::ImageSrcCallback(const SPWebKitTexture& node, uint64 load) {
    // A src given since, even the same one, started a load of its own: only the last one answers.
    if (node->isEnded() || node->getLoadNumber() != load) {
        return;
    }
    QPLX_LOG_DEBUG_MODULE("JS", "\n Loading Image %s", node->getDisplaySrc());
    reportingFailures(node, [&node, load] {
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
        // Pixels are not in the cache: those of a read of this src that ended after a later src are kept with the
        // image. They are shared, as a cached frame is: neither a texture built of them nor an upload to WebGL
        // changes them.
        const SPImage pixels = keepsPixels() ? node->getPixelsReadEarlier(node->getSrc()) : SPImage();
        if (pixels) {
            keepPixels(node, pixels);
            QPLX_LOG_DEBUG_MODULE("JS", "\n Image Loaded from a read of it ended earlier: %s", node->getDisplaySrc());
            dispatchImageLoad(node);
            return;
        }
        const std::string src = node->getSrc();
        WebKitContext::getInstance()->loadResourceAsync(
            src, [node, load, src](const SPData& data, const com::tessarine::core::SPError& error) {
                imageWebCallback(node, load, src, data, error);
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
        node->forgetPicturesReadEarlier();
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
        // Its own picture loaded: the pictures of srcs it went through are no longer worth their bytes.
        node->forgetPicturesReadEarlier();
        dispatchImageLoad(node);
        reportNativeAllocation(node->getMemorySize());
    } else {
        QPLX_LOG_ERROR_MODULE("JS", "\n Image Loaded but cant create texture: %s", node->getDisplaySrc());
        dispatchImageError(node);
    }
}

// Whether src names a file of the game's storage, which can be read again whenever it is wanted.
bool readsAgain(const SPWebKitTexture& node, const std::string& src) {
    if (node->isDataURI()) {
        return false;
    }
    try {
        return !WebKitContext::getInstance()->locateResource(src).isNetwork;
    } catch (const std::exception&) {
        return false;
    }
}

// A read of src that completed after node was given a later src: its picture is kept by a holder node that node
// keeps, where a later load of src finds it: in the image cache as a texture, or, on a page with WebGL, as the pixels
// an image keeps there. It neither waits nor collects, and fires no event: the game moved on.
void keepForALaterLoad(const SPWebKitTexture& node, const std::string& src, const SPData& data) {
    const PictureLimits limits = pictureLimits();
    uint32 width = 0;
    uint32 height = 0;
    // The load step finds a cached frame first, then the pixels node keeps: a second copy would not be used.
    if (ImageCache::findFrame(src) || (limits.keepsPixels && node->getPixelsReadEarlier(src)) ||
        !com::tessarine::core::Image::readSize(data, width, height) || !withinLimits(limits, width, height)) {
        return;
    }
    MemoryBudget::Charge charge;
    if (!WebKitContext::getInstance()->getMemoryBudget().take(pictureBytes(width, height, limits.keepsPixels),
                                                              charge)) {
        return;
    }
    SPImage image = ImageSource::decode(data, com::tessarine::core::io::FileSystem::getFileType(data), limits.pixels);
    if (!image || static_cast<uint32>(image->getWidth()) != width || static_cast<uint32>(image->getHeight()) != height) {
        return;
    }
    const SPWebKitTexture holder = WebKitTexture::New(std::make_shared<TextureFrame>(std::make_shared<Texture2D>()));
    holder->setSrc(src);
    if (limits.keepsPixels) {
        image->holdCharge(std::move(charge));
        holder->setImage(image);
    } else if (holder->createTextureFromImage(image, true, std::move(charge))) {
        ImageCache::registerNode(holder.get());
    } else {
        holder->end();
        return;
    }
    node->keepPictureReadEarlier(holder);
    QPLX_LOG_DEBUG_MODULE("JS", "\n Image %s read after a later src, kept for it", node->getDisplaySrc());
}

} // namespace

void JSImage::imageWebCallback(const SPWebKitTexture& node, uint64 load, const std::string& src, const SPData& data,
                               const com::tessarine::core::SPError& error) {
    if (node->isEnded()) {
        return;
    }
    if (node->getLoadNumber() != load) {
        // Its event is dropped, not what it read: the next load of src (the same src given every frame, or two
        // taking turns) takes the picture from the cache.
        if (!error && data) {
            try {
                keepForALaterLoad(node, src, data);
            } catch (const std::exception& failure) {
                QPLX_LOG_DEBUG_MODULE("JS", "\n Image %s read after a later src not kept: %s", node->getDisplaySrc(),
                                      failure.what());
            }
        }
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
    const std::string src = node->getSrc();
    // While it waits, a picture holds only what cannot be read again: a file of the game's storage is read again
    // once the budget has room for it.
    const bool again = readsAgain(node, src);
    WaitingRoom::Request request;
    request.bytes = bytes;
    request.heldBytes = again ? 0 : data->getLength();
    request.wanted = [node, load] { return !node->isEnded() && node->getLoadNumber() == load; };
    const SPData held = again ? SPData() : data;
    request.answered = [node, load, src, held, fileType, width, height, bytes](CollectionBeforeRefusal::Answer answer,
                                                                              MemoryBudget::Charge&& charge) {
        // A src given while the answers were told drops this load.
        if (node->isEnded() || node->getLoadNumber() != load) {
            return;
        }
        reportingFailures(node, [&] {
            if (answer != CollectionBeforeRefusal::Answer::GRANTED) {
                refusePicture(node, width, height, bytes);
                return;
            }
            finishPicture(held ? held : WebKitContext::getInstance()->loadResource(src), node, fileType,
                          std::move(charge));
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
