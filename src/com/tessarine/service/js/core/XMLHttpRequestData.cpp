#include "com/tessarine/service/js/core/XMLHttpRequestData.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/FileSystem.h"
#include "com/tessarine/core/util/Cipher.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/GeneralizedUTF8.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "com/tessarine/service/js/utils/ScopedJSString.h"
#include "platform/LargeBlock.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::XMLHttpRequestData)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPData;
using com::tessarine::core::SPError;
using com::tessarine::core::framework::Application;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::util::StringEncoding;
using com::tessarine::core::util::StringUtils;

namespace {

const char* const cipheredTwinSuffix = ".cdf";
const char* const eventTypes[] = {"readystatechange", "loadstart", "abort",   "error",
                                  "progress",         "load",      "timeout", "loadend"};

SPXMLHttpRequest newRequest() {
    const auto application = Application::getInstance();
    if (!application) {
        QPLX_THROW(com::tessarine::core::IllegalStateException, "No application to make a request with");
    }
    return application->createXMLHttpRequest();
}

// Room for the UTF-16 units of a text of length bytes of UTF-8, one unit a byte at most, in memory that costs no
// page fault a page as the units are written; released with the holder.
class TextUnits {
public:
    explicit TextUnits(size_t length)
        : size(length * sizeof(JSChar)),
          units(size / sizeof(JSChar) == length ? static_cast<JSChar*>(platform::LargeBlock::allocate(size))
                                                : nullptr) {
        if (units == nullptr) {
            QPLX_THROW(com::tessarine::core::IllegalStateException,
                       "No memory for the text of a response of " + std::to_string(length) + " bytes");
        }
    }

    ~TextUnits() { platform::LargeBlock::release(units, size); }

    TextUnits(const TextUnits&) = delete;
    TextUnits& operator=(const TextUnits&) = delete;

    JSChar* get() const { return units; }

private:
    const size_t size;
    JSChar* const units;
};

// The engine string of length bytes of well-formed UTF-8, zero bytes included; null for any other bytes.
utils::ScopedJSString engineStringOfWellFormedUTF8(const char* bytes, size_t length) {
    const TextUnits units(length);
    size_t count = 0;
    if (!utils::decodeWellFormedUTF8IntoUTF16(bytes, length, units.get(), count)) {
        return utils::ScopedJSString::adopt(nullptr);
    }
    return utils::ScopedJSString::adopt(JSStringCreateWithCharacters(units.get(), count));
}

// The engine string of text read as UTF-8, zero bytes included and bytes that are no character as U+FFFD. The text
// is emptied as soon as it is decoded: it is gone before the engine makes its copies of the units.
utils::ScopedJSString engineStringTakingUTF8(std::string& text) {
    const TextUnits units(text.size());
    const size_t count = utils::decodeUTF8IntoUTF16(text.data(), text.size(), units.get());
    std::string().swap(text);
    return utils::ScopedJSString::adopt(JSStringCreateWithCharacters(units.get(), count));
}

// The bytes a part of the text is decoded from at most: the units of one part are what is held beside the text.
const size_t DECODED_PART_BYTES = 64 * 1024 * 1024;

// The bytes that come before the text of a body arriving is decoded ahead of its reader: a few milliseconds of a
// frame each time, and a read at the end that decodes no more than this.
const size_t DECODED_AHEAD_BYTES = 4 * 1024 * 1024;

// The memory of the text of a body's byte at most: one UTF-16 unit (the engine's string of a UTF-8 text).
const int64 TEXT_BYTES_PER_BODY_BYTE = 2;

// A function of ctx that joins two strings: the engine keeps the join as a rope, without copying either.
JSObjectRef makeJoin(JSContextRef ctx) {
    const utils::ScopedJSString first = utils::ScopedJSString::adopt(JSStringCreateWithUTF8CString("first"));
    const utils::ScopedJSString second = utils::ScopedJSString::adopt(JSStringCreateWithUTF8CString("second"));
    const utils::ScopedJSString body =
        utils::ScopedJSString::adopt(JSStringCreateWithUTF8CString("return first + second;"));
    const JSStringRef names[] = {first.get(), second.get()};
    return JSObjectMakeFunction(ctx, nullptr, 2, names, body.get(), nullptr, 1, nullptr);
}

// The script's string of an engine string made by one of the above, whose units are gone by then; null for null.
JSValueRef scriptString(JSContextRef ctx, const utils::ScopedJSString& string) {
    return string.get() != nullptr ? JSValueMakeString(ctx, string.get()) : nullptr;
}

} // namespace

XMLHttpRequestData::XMLHttpRequestData() : WebKitNode("XMLHttpRequest"), request(newRequest()), deciphered(false) {
}

XMLHttpRequestData::~XMLHttpRequestData() = default;

void XMLHttpRequestData::attach() {
    request->addXMLHttpRequestListener(getSPThis<XMLHttpRequestData>());
    request->setWithCredentials(true);
}

const SPXMLHttpRequest& XMLHttpRequestData::getRequest() const {
    return request;
}

void XMLHttpRequestData::open(const std::string& method, const std::string& address, bool async,
                              const std::string& user, const std::string& password) {
    url = address;
    deciphered = false;
    forgetText();
    WebKitContext* context = WebKitContext::getInstance();
    std::string target = context->resolveResourcePath(address);
    const auto application = Application::getInstance();
    const auto fileSystem = application ? application->getFileSystem() : nullptr;
    if (!context->getDecipherKey().empty() && fileSystem && !com::tessarine::core::util::WebUtils::isValidURL(target)) {
        // The twin lies beside the file the page's address names.
        FileSystem::StorageType storage = context->getStorageType();
        std::string path = address;
        context->resolveLocalResource(storage, path);
        if (fileSystem->exists(storage, path + cipheredTwinSuffix)) {
            target += cipheredTwinSuffix;
            deciphered = true;
        }
    }
    request->open(method, target, async, user, password);
}

void XMLHttpRequestData::send(const SPData& body) {
    forgetText();
    request->send(body);
}

void XMLHttpRequestData::forgetText() {
    responseText.reset();
    decodedSoFar.reset();
    textCharge.take(0);
}

SPData XMLHttpRequestData::decipher(const SPData& data) const {
    if (!data) {
        return data;
    }
    try {
        const auto application = Application::getInstance();
        const auto cipher = application ? application->getCipher() : nullptr;
        if (cipher) {
            const SPData plain = cipher->decipherWithPassword(data, WebKitContext::getInstance()->getDecipherKey());
            if (plain) {
                return plain;
            }
        }
    } catch (const std::exception&) {
        // Bytes that do not decipher are given as they came.
    }
    return data;
}

JSValueRef XMLHttpRequestData::getResponseText(JSContextRef ctx) {
    if (responseText && responseText->isAlive()) {
        return JSObjectGetPropertyAtIndex(ctx, responseText->getObject(), 0, nullptr);
    }
    JSValueRef text = decodeResponseText(ctx);
    if (request->getReadyState() == 4) {
        // Kept as the one element of an array no script can reach.
        const JSObjectRef holder = JSObjectMakeArray(ctx, 1, &text, nullptr);
        if (holder != nullptr) {
            responseText = std::make_shared<JSProtectedObject>(ctx, holder);
            textCharge.force(std::max(textCharge.getBytes(), TEXT_BYTES_PER_BODY_BYTE * request->getLoadedBytes()));
        }
    }
    return text;
}

JSValueRef XMLHttpRequestData::decodeResponseText(JSContextRef ctx) {
    if (!deciphered && request->getResponseEncoding() == com::tessarine::core::util::STRING_ENCODING_UTF8) {
        // The one pass: a body of well-formed UTF-8, what nearly every response holds, goes from the received
        // bytes straight into the script's string. Any other body is read below, as the request reads it.
        const SPData data = request->getResponseData(false);
        const char* bytes = data ? reinterpret_cast<const char*>(data->getBytes()) : "";
        const JSValueRef text =
            decodeUTF8Since(ctx, bytes, data ? data->getLength() : 0, request->getReadyState() == 4, false);
        if (text != nullptr) {
            return text;
        }
    }
    StringEncoding encoding = com::tessarine::core::util::STRING_ENCODING_UTF8;
    std::string text;
    if (!deciphered) {
        text = request->getResponseText(&encoding, false);
    } else {
        const SPData data = decipher(request->getResponseData(false));
        const auto application = Application::getInstance();
        const auto stringUtils = application ? application->getStringUtils() : nullptr;
        if (data && stringUtils) {
            text = stringUtils->dataToStringDetectingEncoding(data, &encoding);
        }
    }
    WebKitContext::getInstance()->showEncodingWarning(url, encoding);
    return scriptString(ctx, engineStringTakingUTF8(text));
}

JSValueRef XMLHttpRequestData::decodeUTF8Since(JSContextRef ctx, const char* bytes, size_t length, bool complete,
                                                bool ahead) {
    const size_t end = complete ? length : StringUtils::completeUTF8Length(bytes, length);
    // Charged before it is made, the text decoded before counting until it goes.
    const int64 textBytes = TEXT_BYTES_PER_BODY_BYTE * static_cast<int64>(end);
    if (ahead) {
        if (!textCharge.take(std::max(textCharge.getBytes(), textBytes))) {
            return nullptr;
        }
    } else {
        textCharge.force(std::max(textCharge.getBytes(), textBytes));
    }
    JSValueRef text = nullptr;
    JSObjectRef join = nullptr;
    size_t start = 0;
    if (decodedSoFar && decodedSoFar->isAlive() && decodedBytes <= end) {
        text = JSObjectGetPropertyAtIndex(ctx, decodedSoFar->getObject(), 0, nullptr);
        join = JSValueToObject(ctx, JSObjectGetPropertyAtIndex(ctx, decodedSoFar->getObject(), 1, nullptr), nullptr);
        start = decodedBytes;
    }
    decodedSoFar.reset();
    if (join == nullptr && (join = makeJoin(ctx)) == nullptr) {
        return nullptr;
    }
    // In parts, so that the units of only one part are held beside the text; each part ends on a whole character.
    while (text == nullptr || start < end) {
        const size_t partEnd = end - start <= DECODED_PART_BYTES
                                   ? end
                                   : start + StringUtils::completeUTF8Length(bytes + start, DECODED_PART_BYTES);
        const JSValueRef part = scriptString(ctx, engineStringOfWellFormedUTF8(bytes + start, partEnd - start));
        if (part == nullptr || partEnd == start) {
            if (part == nullptr && !responseText) {
                textCharge.take(0); // no text is held
            }
            return part; // no UTF-8, or nothing to decode
        }
        if (text == nullptr) {
            text = part;
        } else {
            const JSValueRef both[] = {text, part};
            text = JSObjectCallAsFunction(ctx, join, nullptr, 2, both, nullptr);
            if (text == nullptr) {
                return nullptr; // longer than a string may be: read as any other body
            }
        }
        start = partEnd;
    }
    const JSValueRef kept[] = {text, join};
    const JSObjectRef holder = JSObjectMakeArray(ctx, 2, kept, nullptr);
    if (holder != nullptr) {
        decodedSoFar = std::make_shared<JSProtectedObject>(ctx, holder);
        decodedBytes = end;
    }
    return text;
}

void XMLHttpRequestData::decodeAsTheBodyArrives() {
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (deciphered || (!responseType.empty() && responseType != "text") || ctx == nullptr ||
        request->getResponseEncoding() != com::tessarine::core::util::STRING_ENCODING_UTF8) {
        return;
    }
    // A body without a length may never end: its text would only double what it holds on its way to the bound.
    if (request->getTotalBytes() <= 0) {
        return;
    }
    const SPData data = request->getResponseData(false);
    if (!data || data->getLength() - std::min<size_t>(decodedBytes, data->getLength()) < DECODED_AHEAD_BYTES) {
        return;
    }
    // Bytes that are no UTF-8 leave it to the read, which detects their encoding.
    decodeUTF8Since(ctx, reinterpret_cast<const char*>(data->getBytes()), data->getLength(), false, true);
}

SPData XMLHttpRequestData::getResponseData() {
    const SPData data = request->getResponseData(false);
    return deciphered ? decipher(data) : data;
}

const std::string& XMLHttpRequestData::getResponseType() const {
    return responseType;
}

void XMLHttpRequestData::setResponseType(const std::string& type) {
    responseType = type;
}

bool XMLHttpRequestData::isEventSupported(const std::string& type) {
    for (const char* supported : eventTypes) {
        if (type == supported) {
            return true;
        }
    }
    return WebKitNode::isEventSupported(type);
}

void XMLHttpRequestData::end() {
    try {
        request->removeXMLHttpRequestListener(getSPThis<XMLHttpRequestData>());
    } catch (const std::bad_weak_ptr&) {
        // No owner any more: the node is the request's only listener.
        request->removeAllXMLHttpRequestListeners();
    }
    const int32 state = request->getReadyState();
    if (state != 0 && state != 4) {
        request->abort();
    }
    WebKitNode::end();
}

void XMLHttpRequestData::logFailure(const SPError& error) const {
    QPLX_LOG_ERROR_MODULE("JS", "GET RESOURCE XHR '%s': %s", url, error ? error->getMessage() : std::string());
}

void XMLHttpRequestData::onLoadStart(const SPXMLHttpRequest&) {
    dispatchEvent("loadstart");
}

void XMLHttpRequestData::onProgress(const SPXMLHttpRequest&) {
    const JSObjectRef target = getJSObject();
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (isEnded() || target == nullptr || ctx == nullptr) {
        return;
    }
    const JSObjectRef event = JSEvent::JSClass()->makeDefaultEvent(ctx, target, "progress");
    if (event == nullptr) {
        return;
    }
    utils::JSUtilities::setPropertyAsValue(
        ctx, event, "total", JSValueMakeNumber(ctx, static_cast<double>(request->getTotalBytes())), false);
    utils::JSUtilities::setPropertyAsValue(
        ctx, event, "loaded", JSValueMakeNumber(ctx, static_cast<double>(request->getLoadedBytes())), false);
    dispatchEventWithObject("progress", event);
}

void XMLHttpRequestData::onAbort(const SPXMLHttpRequest&) {
    forgetText();
    dispatchEvent("abort");
}

void XMLHttpRequestData::onError(const SPXMLHttpRequest&, const SPError& error) {
    // A failed request has no text to read: what was decoded ahead of its reader goes with its charge.
    forgetText();
    logFailure(error);
    dispatchEvent("error");
}

void XMLHttpRequestData::onLoad(const SPXMLHttpRequest&) {
    dispatchEvent("load");
}

void XMLHttpRequestData::onTimeout(const SPXMLHttpRequest&, const SPError& error) {
    forgetText();
    logFailure(error);
    dispatchEvent("timeout");
}

void XMLHttpRequestData::onLoadEnd(const SPXMLHttpRequest&) {
    dispatchEvent("loadend");
}

void XMLHttpRequestData::onReadyStateChange(const SPXMLHttpRequest&) {
    const int32 state = request->getReadyState();
    const int32 status = request->getStatus();
    if (status != 0 && (state == 2 || (state == 4 && !request->isAsync()))) {
        // The status is reported once, in the log: the transfer goes on.
        if (const SPError error = request->getResponseError()) {
            logFailure(error);
        }
    }
    if (state == 3) {
        decodeAsTheBodyArrives();
    }
    if (state >= 1 && state <= 3) {
        protectJSObject();
    } else {
        unprotectJSObject();
    }
    dispatchEvent("readystatechange");
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
