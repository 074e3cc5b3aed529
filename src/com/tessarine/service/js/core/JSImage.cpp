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
    WebKitContext::getInstance()->getVirtualTimeline()->postTask(
        boost::bind(&JSImage::ImageSrcCallback, node, node->getLoadNumber()));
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
        WebKitContext::getInstance()->loadResourceAsync(
            node->getSrc(), [node, load](const SPData& data, const com::tessarine::core::SPError& error) {
                imageWebCallback(node, load, data, error);
            });
    });
}

void JSImage::imageWebCallback(const SPWebKitTexture& node, uint64 load, const SPData& data,
                               const com::tessarine::core::SPError& error) {
    if (node->isEnded() || node->getLoadNumber() != load) {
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

namespace {

using com::tessarine::service::js::CollectionBeforeRefusal;

// Takes the game's memory budget for the picture of width × height a load makes, into charge: its texture, or in
// WebGL mode its decoded pixels. REFUSED, with an ERROR saying that the budget is used up, when a collection cannot
// make room; when one might but none is allowed now, WAIT if the load may wait (waiting given), else REFUSED.
CollectionBeforeRefusal::Answer chargePicture(const SPWebKitTexture& node, uint32 width, uint32 height,
                                              bool keepsPixels, WebKitContext::WaitingRequest* waiting,
                                              com::tessarine::core::util::MemoryBudget::Charge& charge) {
    const uint64 bytes =
        keepsPixels ? static_cast<uint64>(width) * height * 4 : WebKitTexture::textureBytes(width, height);
    WebKitContext* const context = WebKitContext::getInstance();
    CollectionBeforeRefusal::Answer answer = CollectionBeforeRefusal::Answer::REFUSED;
    if (waiting != nullptr) {
        answer = context->takeMemoryOrWait(bytes, charge, *waiting);
    } else if (context->takeMemory(bytes, charge)) {
        answer = CollectionBeforeRefusal::Answer::GRANTED;
    }
    if (answer == CollectionBeforeRefusal::Answer::REFUSED) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Failed to load Image: %s (%s)", node->getDisplaySrc(),
                              ImageSource::budgetRefusal(context->getMemoryBudget(), width, height, bytes));
    }
    return answer;
}

// Decodes data as the format of fileType and finishes node's load, releasing data once it is decoded. False, with
// nothing done, when the picture waits for room in the game's memory budget (waiting keeps its state between
// attempts): its load stays pending.
bool loadPicture(SPData& data, const SPWebKitTexture& node, int32 fileType, WebKitContext::WaitingRequest& waiting) {
    const uint32 maximum = readMaxTextureSize();
    const SPWebKitSceneRenderer renderer = WebKitContext::getInstance()->getSceneRenderer();
    const bool keepsPixels = renderer && renderer->isWebGLMode();
    // A picture of more pixels than the largest texture holds can never be shown, nor one larger than a game's
    // picture may be: the decoder refuses either from its header. One the game's memory budget has no room for is
    // refused from its header too, before it is decoded.
    const int64 pixelLimit = ImageSource::pixelLimit(WebKitContext::getInstance()->getMemoryBudget(), maximum);
    com::tessarine::core::util::MemoryBudget::Charge charge;
    uint32 width = 0;
    uint32 height = 0;
    if (com::tessarine::core::Image::readSize(data, width, height) &&
        static_cast<int64>(width) * height <= pixelLimit && (maximum == 0 || (width <= maximum && height <= maximum))) {
        // While it waits, the picture holds its file.
        waiting.heldBytes = data->getLength();
        switch (chargePicture(node, width, height, keepsPixels, &waiting, charge)) {
        case CollectionBeforeRefusal::Answer::GRANTED:
            break;
        case CollectionBeforeRefusal::Answer::WAIT:
            return false;
        case CollectionBeforeRefusal::Answer::REFUSED:
            dispatchImageError(node);
            return true;
        }
    }
    SPImage image = ImageSource::decode(data, fileType, pixelLimit);
    data.reset();
    if (!image || node->isEnded()) {
        QPLX_LOG_ERROR_MODULE("JS", "\n Failed to load Image: %s", node->getDisplaySrc());
        dispatchImageError(node);
        return true;
    }
    width = static_cast<uint32>(image->getWidth());
    height = static_cast<uint32>(image->getHeight());
    // Without a screen context the limit is unknown; the texture build is then the only check.
    if (maximum != 0 && (width > maximum || height > maximum)) {
        QPLX_LOG_ERROR_MODULE("JS", "%s image (%ux%u) exceeds max texture size (%u)", node->getSrc(), width, height,
                              maximum);
        dispatchImageError(node);
        return true;
    }
    // A picture whose header gave no size is charged now that it is decoded, and does not wait: its pixels would be
    // held outside the budget meanwhile.
    if (charge.getBytes() == 0 && chargePicture(node, width, height, keepsPixels, nullptr, charge) !=
                                      CollectionBeforeRefusal::Answer::GRANTED) {
        dispatchImageError(node);
        return true;
    }
    // Build into a frame of this node alone: another image's picture must not change with this load.
    node->takeOwnFrame();
    if (keepsPixels) {
        image->holdCharge(std::move(charge));
        node->setImage(image);
        setSize(node, width, height);
        dispatchImageLoad(node);
        reportNativeAllocation(static_cast<int32>(width * height * 4));
        return true;
    }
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
    return true;
}

} // namespace

void JSImage::loadImageFromSPData(SPData data, const SPWebKitTexture& node, int32 fileType) {
    // Shared with the task below, which a std::function copies; the room it holds goes back when the last copy ends.
    const auto waiting = std::make_shared<WebKitContext::WaitingRequest>();
    if (loadPicture(data, node, fileType, *waiting)) {
        return;
    }
    // The budget has no room now and a collection that might make some is not allowed yet: the load stays pending,
    // tried again each frame until a collection made for it has answered, within a bound of the game's clock. An
    // image given another src, or ended, drops it.
    QPLX_LOG_DEBUG_MODULE("JS", "\n Image %s waits for room in the game's memory budget", node->getDisplaySrc());
    const uint64 load = node->getLoadNumber();
    WebKitContext::getInstance()->getVirtualTimeline()->postUntilDone([data, node, fileType, load, waiting]() mutable {
        // A src given meanwhile, even the same one, started a load of its own: this one ends unanswered.
        bool done = node->isEnded() || node->getLoadNumber() != load;
        if (!done) {
            done = true; // a load that throws has answered with its error
            reportingFailures(node, [&] { done = loadPicture(data, node, fileType, *waiting); });
        }
        if (done) {
            // Its file and its share of the waiting room go now, not when the timeline lets go of the task.
            data.reset();
            waiting->room.release();
        }
        return done;
    });
}

void JSImage::loadImageFromCachedTextureFrame(const SPWebKitTexture& node, const SPTextureFrame& frame) {
    node->setTextureFrame(frame);
    const com::tessarine::core::Dimension2D content = frame->getTexture()->getContentSizeInPixels();
    const float32 scale = frame->getScale() != 0.0f ? frame->getScale() : 1.0f;
    setSize(node, content.width / scale, content.height / scale);
    ImageCache::registerNode(node.get());
    QPLX_LOG_DEBUG_MODULE("JS", "\n Image Loaded from cache: %s", node->getDisplaySrc());
    dispatchImageLoad(node);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
