/*
 * Carries traffic both ways between one native extension and its script object. Calls from a
 * script pass through call, which converts the arguments, asks the extension and turns a failure
 * into a script exception. Events from the extension pass through notifyEventListeners, which
 * holds them in pendingEvents until releaseQueuedEvents sets ready, and afterwards converts and
 * dispatches them directly. end cuts the link by leaving the extension's delegates before the node
 * itself ends.
 */
#include "com/tessarine/service/js/ext/JSExtensionInjected.h"

#include <exception>
#include <utility>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/TextureFrame.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/WebKitTexture.h"
#include "com/tessarine/service/js/core/JSImage.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/JSValueWrapper.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace ext {

using com::tessarine::core::SPObject;
using utils::JSUtilities;

JSExtensionInjected::JSExtensionInjected(const SPJavaScriptExtension& extension)
    : extension(extension), ready(false) {}

JSExtensionInjected::~JSExtensionInjected() = default;

JSValueRef JSExtensionInjected::makeCall(const std::string& functionName, JSContextRef ctx, size_t argumentCount,
                                         const JSValueRef arguments[], JSValueRef* exception) {
    return call(false, functionName, ctx, argumentCount, arguments, exception);
}

JSValueRef JSExtensionInjected::makeCallAsync(const std::string& functionName, JSContextRef ctx,
                                              size_t argumentCount, const JSValueRef arguments[],
                                              JSValueRef* exception) {
    return call(true, functionName, ctx, argumentCount, arguments, exception);
}

JSValueRef JSExtensionInjected::call(bool async, const std::string& functionName, JSContextRef ctx,
                                     size_t argumentCount, const JSValueRef arguments[], JSValueRef* exception) {
    com::tessarine::core::SPError error;
    // Nothing may unwind through the engine's frames: every failure becomes the script exception.
    try {
        std::vector<SPObject> values;
        // Index 0 holds the function name, which the extension receives separately.
        // makeCall("show", 10, 20) arrives with argumentCount 3 and hands over two values; with
        // the name alone, values stays empty.
        for (size_t index = 1; index < argumentCount; ++index) {
            values.push_back(JSUtilities::jsValueToObject(ctx, arguments[index]));
        }
        if (async) {
            extension->makeCallAsync(functionName, values, error);
            if (!error) {
                return JSValueMakeNull(ctx);
            }
        } else {
            const SPObject result = extension->makeCall(functionName, values, error);
            // A stored error wins over the returned result, which is then dropped, and control
            // goes on to the exception code after the try block.
            if (!error) {
                return JSUtilities::objectToJSValue(result, ctx);
            }
        }
    } catch (const std::exception& failure) {
        // Replaces an error the extension may have stored before it threw, so the script sees the
        // text of the throw.
        error = std::make_shared<com::tessarine::core::Error>(0, callFailure(functionName, failure.what()), SPObject());
    } catch (...) {
        error = std::make_shared<com::tessarine::core::Error>(0, callFailure(functionName, "Unknown"), SPObject());
    }
    // error is set whenever this point is reached: success has returned above, and both catch
    // blocks fill it. Its message can therefore be read without another test.
    if (exception != nullptr) {
        *exception = JSUtilities::makeJSString(ctx, error->getMessage());
    }
    // A script null rather than nullptr, because callAdapter would replace nullptr with the
    // extension object.
    return JSValueMakeNull(ctx);
}

std::string JSExtensionInjected::callFailure(const std::string& functionName, const std::string& what) {
    return "Exception calling '" + extension->getExtensionName() + "' extension with '" + functionName +
           "' funtionName: " + what;
}

void JSExtensionInjected::releaseQueuedEvents() {
    // Set before the loop, since notifyEventListeners would otherwise put the events back into
    // pendingEvents. This also affects order: with A and B queued, an event C sent by a listener
    // of A is dispatched at once, ahead of B.
    ready = true;
    // Delivered once: the queue is handed over before the first listener runs.
    std::deque<JSExtensionEvent> queued;
    // The loop runs over a local queue, so nothing a listener causes can change the container
    // being iterated.
    queued.swap(pendingEvents);
    for (const JSExtensionEvent& event : queued) {
        notifyEventListeners(event.name, event.arguments);
    }
}

void JSExtensionInjected::notifyEventListeners(const std::string& eventName, const SPObject& argument) {
    // An empty pointer means no argument here, whereas a vector holding one empty entry counts as
    // one argument and goes through conversion.
    notifyEventListeners(eventName, argument ? std::vector<SPObject>{argument} : std::vector<SPObject>());
}

void JSExtensionInjected::notifyEventListeners(const std::string& eventName, const std::vector<SPObject>& arguments) {
    // Tested before the ended check, so an object that is not ready queues events even after its
    // end; they are dropped on release.
    if (!ready) {
        QPLX_LOG_DEBUG_MODULE("JS", "Queueing event: %s", eventName);
        pendingEvents.push_back(JSExtensionEvent{eventName, arguments});
        return;
    }
    if (isEnded() || !inCurrentContext()) {
        QPLX_LOG_DEBUG_MODULE("JS", "Dropping event '%s': its extension object has ended", eventName);
        return;
    }
    QPLX_LOG_DEBUG_MODULE("JS", "Notifying event: %s", eventName);
    if (arguments.empty()) {
        dispatchEventWithObject(eventName, nullptr);
        return;
    }
    std::vector<JSValueRef> values;
    // Conversion finishes before a listener runs: if the second of three arguments throws a
    // standard exception, the whole event is dropped and no listener sees a partial list.
    try {
        for (const SPObject& argument : arguments) {
            values.push_back(JSUtilities::objectToJSValue(argument, context));
        }
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR_MODULE("JS", "Event '%s' of extension '%s' not sent: %s", eventName,
                              extension->getExtensionName(), failure.what());
        return;
    }
    WebKitNode::notifyEventListeners(eventName, values.size(), values.data());
}

SPObject JSExtensionInjected::makeImageFromTexture(const com::tessarine::core::SPTexture2D& texture,
                                                   const com::tessarine::core::Dimension2D& size) {
    const JSContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (ctx == nullptr) {
        return SPObject();
    }
    // Frame and properties share one size: for 64 by 32 the rectangle is (0, 0, 64, 32), and the
    // script reads width 64 and height 32.
    const auto frame = std::make_shared<com::tessarine::core::TextureFrame>(
        texture, com::tessarine::core::Rectangle(0.0f, 0.0f, size.width, size.height));
    const SPWebKitTexture node = WebKitTexture::New(frame);
    const JSObjectRef image = core::JSImage::JSClass()->makeObjectWithPrivate(ctx, new SPWebKitNode(node));
    JSUtilities::setPropertyAsValue(ctx, image, "width", JSValueMakeNumber(ctx, size.width), false);
    JSUtilities::setPropertyAsValue(ctx, image, "height", JSValueMakeNumber(ctx, size.height), false);
    return std::make_shared<utils::JSValueWrapper>(image);
}

void JSExtensionInjected::end() {
    // lock gives an empty pointer when no shared pointer owns the object; the delegate removal is
    // then skipped and just the node ends. Otherwise self holds the object until WebKitNode::end
    // has returned, even if the extension gave up the last other reference.
    const auto self = std::dynamic_pointer_cast<JavaScriptExtensionDelegate>(weak_from_this().lock());
    if (self) {
        extension->removeExtensionDelegate(self);
    }
    WebKitNode::end();
}

com::tessarine::core::SPClass JSExtensionInjected::getClass() const {
    return WebKitNode::getClass();
}

const SPJavaScriptExtension& JSExtensionInjected::getExtension() const {
    return extension;
}

bool JSExtensionInjected::isReady() const {
    return ready;
}

} // namespace ext
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
