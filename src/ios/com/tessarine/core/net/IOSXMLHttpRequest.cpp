/*
 * Runs web requests and local file reads behind one request interface, on top of a transfer object
 * that does the actual loading. Opening stores the escaped URL and clears the transfer; sending
 * builds a transfer request and either performs it on the spot or starts it with this object as
 * the receiver of its callbacks. Those callbacks move the ready state on and notify the listeners,
 * with load end as the last notice. The response stays in the transfer, and the getters read it
 * from there. Listeners may drop or reuse the request while being notified, so the notifying
 * methods hold a pointer to it.
 */
#include "ios/com/tessarine/core/net/IOSXMLHttpRequest.h"

#include <algorithm>
#include <cctype>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/io/StorageConfinement.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"
#include "ios/com/tessarine/core/util/IOSStringUtils.h"
#include "ios/com/tessarine/core/util/IOSWebUtils.h"
#include "platform/MainLoop.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::net::IOSXMLHttpRequest)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace net {

using ::com::tessarine::core::Data;
using ::com::tessarine::core::Error;
using ::com::tessarine::core::SPData;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::Application;
using ::com::tessarine::core::framework::SPApplication;
using ::com::tessarine::core::io::SPFileSystem;
using ::com::tessarine::core::io::StorageConfinement;
using ::com::tessarine::core::net::AbstractXMLHttpRequest;
using ::com::tessarine::core::net::SPXMLHttpRequest;
using ::com::tessarine::core::net::XMLHttpRequest;
using ::com::tessarine::core::util::SPScheduler;
using ::com::tessarine::core::util::StringEncoding;
using ::com::tessarine::core::util::StringUtils;
using ::com::tessarine::core::util::WebUtils;

const char* const IOSXMLHttpRequest::DEFAULT_CONTENT_TYPE = "text/plain;charset=UTF-8";
const char* const IOSXMLHttpRequest::CANT_WRITE_FILE_MESSAGE = "Cant write file";

namespace {

const char* const CONTENT_TYPE_HEADER = "Content-Type";

bool equalsIgnoringCase(const std::string& first, const std::string& second) {
    // Sizes are compared first because std::equal reads as many characters of second as first has.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
               // The casts matter: std::tolower is undefined for a negative char, which a byte
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The bytes of a response body, shared with the transfer that received them instead of copied.
class SharedBody : public Data {
public:
    explicit SharedBody(const platform::HttpTransfer::BodyBytes& body)
        : Data(const_cast<char*>(bytesOf(body)), static_cast<uint32>(body.length), false), body(body.start) {}

private:
    static const char* bytesOf(const platform::HttpTransfer::BodyBytes& body) {
        // A body without bytes has a null start, so an empty text stands in and the pointer handed
        // to Data is not null.
        return body.start ? reinterpret_cast<const char*>(body.start.get()) : "";
    }

    // Owns a share of the bytes that the base class only points to, so they live at least as long
    // as this object, even after the transfer has let go of them.
    const std::shared_ptr<const uint8> body;
};

} // namespace

IOSXMLHttpRequest::IOSXMLHttpRequest() : IOSXMLHttpRequest(platform::MainLoop::getMain()) {
}

IOSXMLHttpRequest::IOSXMLHttpRequest(platform::MainLoop& loop)
    : IOSXMLHttpRequest(loop, platform::HttpTransfer::defaultLargestBody()) {
}

IOSXMLHttpRequest::IOSXMLHttpRequest(platform::MainLoop& loop, int64 largestBodyInMemory)
    : loop(loop), transfer(platform::HttpTransfer::create(loop, largestBodyInMemory)), sendCount(0) {
    setDefaultUserAgent();
}

IOSXMLHttpRequest::~IOSXMLHttpRequest() {
    // The transfer was given a plain pointer to this object for its callbacks, so it is cancelled
    // before the object goes.
    transfer->cancel();
}

void IOSXMLHttpRequest::open(const std::string& method, const std::string& url, bool async, const std::string& user,
                             const std::string& password) {
    AbstractXMLHttpRequest::open(method, util::IOSWebUtils().encodeURL(url), async, user, password);
    // Drops what an earlier send left behind before listeners hear of state 1, so they do not find
    // an old response in a newly opened request.
    transfer->clear();
    readyState = 1;
    notifyXMLHttpRequestListenersReadyStateChange();
}

void IOSXMLHttpRequest::send(const SPData& body) {
    // The queued load start reaches this object through a weak pointer, and the callbacks protect
    // it with a shared one; neither works for an unowned object. A synchronous send finishes
    // within the call and is let through.
    if (isAsync() && weak_from_this().expired()) {
        QPLX_LOG_ERROR("A request that no shared pointer holds cannot be sent; its listeners hear nothing.");
        return;
    }
    AbstractXMLHttpRequest::send(body);
    // Without a method and a URL there is nothing to send, and the listeners are not told.
    if (getMethod().empty() || getURL().empty()) {
        return;
    }
    const platform::HttpTransfer::Request request = makeTransferRequest(body);
    if (!isAsync()) {
        sendSynchronously(request);
        return;
    }
    postLoadStart();
    transfer->start(request, this);
}

platform::HttpTransfer::Request IOSXMLHttpRequest::makeTransferRequest(const SPData& body) const {
    platform::HttpTransfer::Request request;
    request.url = getURL();
    // Text that is no valid URL, such as data/level.json, counts as a path, and so does a file
    // URL; the rest goes out as a web request.
    request.isPath = !WebUtils::isValidURL(request.url) || StorageConfinement::isFileURL(request.url);
    if (request.isPath) {
        try {
            request.file = openLocalFile(getURL());
            request.url = request.file->getRealPath();
        } catch (const std::exception& refused) {
            // The reason travels inside the request instead of leaving send as an exception.
            request.refusal = refused.what();
        }
    }
    request.method = getMethod();
    bool contentTypeGiven = false;
    for (const auto& header : getRequestHeaders()) {
        // Names are compared without regard to case, so a caller's content-type also keeps the
        // default from being added as a second header.
        contentTypeGiven = contentTypeGiven || equalsIgnoringCase(header.first, CONTENT_TYPE_HEADER);
        request.headers.push_back(header);
    }
    // Depends only on the headers, so a request without a body gets the default as well.
    if (!contentTypeGiven) {
        request.headers.emplace_back(CONTENT_TYPE_HEADER, DEFAULT_CONTENT_TYPE);
    }
    if (body) {
        // Tells an empty body from no body at all: with zero bytes the text is empty in both
        // cases. The bytes are copied, so the caller may change its data after sending.
        request.hasBody = true;
        request.body.assign(reinterpret_cast<const char*>(body->getBytes()), body->getLength());
    }
    request.timeoutMilliseconds = getTimeout();
    request.user = getUser();
    request.password = getPassword();
    return request;
}

std::shared_ptr<const platform::OpenedFile> IOSXMLHttpRequest::openLocalFile(const std::string& url) {
    // The text was percent-escaped when the request was opened; the file's own bytes are what is checked and read.
    std::string path =
        StorageConfinement::isFileURL(url) ? StorageConfinement::pathOfFileURL(url) : StringUtils::percentDecode(url);
    // Tested after decoding, so the decoded text decides whether the path is absolute. A relative
    // one is taken from the process's current directory: my%20file.txt becomes my file.txt in
    // there.
    if (path.empty() || path[0] != '/') {
        path = (boost::filesystem::current_path() / path).string();
    }
    const SPApplication application = Application::getInstance();
    // The file system comes from the application, so local files cannot be read before there is
    // one.
    const SPFileSystem fileSystem = application ? application->getFileSystem() : SPFileSystem();
    if (!fileSystem) {
        QPLX_THROW(::com::tessarine::core::IllegalStateException,
                   "There is no file system to read '" + path + "' from.");
    }
    // Opened here, where the file's place is decided, and read by the transfer from what was opened.
    return std::make_shared<const platform::OpenedFile>(StorageConfinement(*fileSystem).openLocated(path));
}

void IOSXMLHttpRequest::postLoadStart() {
    // A weak pointer, so that a queued load start does not keep alive a request that everyone else
    // has dropped.
    const std::weak_ptr<::com::tessarine::core::Object> weakThis = weak_from_this();
    // Stamps this send. If the first send gets 1 and a second one follows before the queued
    // function runs, the count is 2, and the first function sees the mismatch and stays silent.
    const uint64 sent = ++sendCount;
    const auto loadStart = [weakThis, sent]() {
        const std::shared_ptr<IOSXMLHttpRequest> request =
            std::dynamic_pointer_cast<IOSXMLHttpRequest>(weakThis.lock());
        // A send that was aborted, replaced or re-opened before this ran has no load start to report.
        if (request && request->sendCount == sent && request->transfer->isRunning()) {
            request->readyState = 3;
            request->notifyXMLHttpRequestListenersLoadStart();
        }
    };
    const SPApplication application = Application::getInstance();
    const SPScheduler scheduler = application ? application->getScheduler() : SPScheduler();
    if (scheduler) {
        scheduler->callFunctionAfterDelay(loadStart, 0);
    } else {
        loop.post(loadStart);
    }
}

void IOSXMLHttpRequest::sendSynchronously(const platform::HttpTransfer::Request& request) {
    // Outdates a load start still queued from an earlier asynchronous send; a synchronous send
    // reports none of its own.
    ++sendCount;
    platform::HttpTransfer::Failure failure;
    const bool transferred = transfer->perform(request, failure);
    readyState = 4;
    SPError error;
    if (!transferred) {
        error = errorOf(failure);
    } else if (!getResponseFilePath().empty()) {
        std::string reason;
        // The file is written only after the whole body has arrived, unlike the asynchronous path,
        // which opens it as soon as the response begins.
        if (!transfer->saveBody(getResponseFilePath(), reason)) {
            QPLX_LOG_ERROR("The response of '%s' cannot be written: %s", getURL().c_str(), reason.c_str());
            error = std::make_shared<Error>(0, CANT_WRITE_FILE_MESSAGE, SPObject());
        }
    }
    if (error) {
        // A failed transfer leaves nothing to read: a body cut midway must not pass for the response.
        transfer->clear();
    }
    // A listener may drop the last outside pointer, and keep holds the object until the method
    // returns. It is null for a request that no shared pointer owns, which is allowed here.
    const SPXMLHttpRequest keep = self();
    notifyXMLHttpRequestListenersReadyStateChange();
    if (!error) {
        // A timeout counts as one only when the caller set a limit; otherwise it is reported as a
        // plain error, in line with errorOf.
        notifyXMLHttpRequestListenersLoad();
    } else if (failure.timedOut && getTimeout() > 0) {
        notifyXMLHttpRequestListenersTimeout(error);
    } else {
        notifyXMLHttpRequestListenersError(error);
    }
    notifyXMLHttpRequestListenersLoadEnd();
}

void IOSXMLHttpRequest::abort() {
    // Once a transfer has ended, an abort changes nothing: its response stays readable and no
    // listener is called.
    if (!transfer->isRunning()) {
        return;
    }
    const SPXMLHttpRequest keep = self();
    // Cleared before the listeners are told, so none of them can read a partly received body.
    transfer->clear();
    readyState = 4;
    notifyXMLHttpRequestListenersReadyStateChange();
    notifyXMLHttpRequestListenersAbort();
    notifyXMLHttpRequestListenersLoadEnd();
}

std::string IOSXMLHttpRequest::getResponseText(StringEncoding* encodingOut, bool clearBuffer) {
    // In this case encodingOut is left untouched, so callers should give it a value beforehand.
    if (!transfer->hasResponse() || !transfer->hasBody()) {
        return std::string();
    }
    const StringEncoding encoding = getResponseEncoding();
    std::string text;
    size_t length = 0;
    {
        // The decoders read the body where it lies: a large body is not copied on its way to the text. The share
        // ends before the body is consumed, which then gives back the memory at once.
        const SPData body = std::make_shared<SharedBody>(transfer->shareBody());
        const char* const bytes = reinterpret_cast<const char*>(body->getBytes());
        // A clearing read of UTF-8 leaves a character cut by the end of the last block for the next read.
        length = clearBuffer && encoding == ::com::tessarine::core::util::STRING_ENCODING_UTF8
                     ? StringUtils::completeUTF8Length(bytes, body->getLength())
                     : body->getLength();
        const util::IOSStringUtils stringUtils;
        // Wraps just the first length bytes in place. If a block ends after the first byte of a
        // two-byte character, as in abc plus that byte, length is 3 and the odd byte waits for the
        // next read.
        text = stringUtils.dataToString(std::make_shared<Data>(const_cast<char*>(bytes), static_cast<uint32>(length),
                                                               false),
                                        encoding);
        // Empty text from a non-empty body is taken as a failed decoding. A length of 0, when only
        // part of a character has arrived, is no failure and skips the detection.
        if (text.empty() && length > 0) {
            QPLX_LOG_WARNING("The response of '%s' is not %s text; its encoding is detected.", getURL().c_str(),
                             ::com::tessarine::core::util::stringEncodingName(encoding).c_str());
            text = stringUtils.dataToStringDetectingEncoding(body, encodingOut);
            // The detection read the whole body, including any cut character held back above, so
            // all of it must be consumed.
            length = body->getLength();
        } else if (encodingOut != nullptr) {
            *encodingOut = encoding;
        }
    }
    if (clearBuffer) {
        // Removes only what was decoded; bytes held back stay at the front for the next read.
        transfer->consumeBody(length);
    }
    return text;
}

StringEncoding IOSXMLHttpRequest::getResponseEncoding() const {
    StringEncoding encoding = ::com::tessarine::core::util::STRING_ENCODING_UTF8;
    if (!QPLXMultiplatformAndObjectiveCUtils::fromIANACharsetNameToStringEncoding(transfer->getCharset(), encoding)) {
        // A missing or unknown charset means UTF-8. It is set again in case the failed lookup
        // wrote to encoding.
        encoding = ::com::tessarine::core::util::STRING_ENCODING_UTF8;
    }
    return encoding;
}

SPData IOSXMLHttpRequest::getResponseData(bool clearBuffer) {
    if (!transfer->hasBody()) {
        // Null means that there is no body, where getResponseText would give an empty text.
        return SPData();
    }
    // No copy: a body of a gigabyte reaches its reader (an ArrayBuffer, say) without one more of its size.
    const SPData data = std::make_shared<SharedBody>(transfer->shareBody());
    if (clearBuffer) {
        // The returned data holds its own share of the bytes, so it stays valid after the transfer
        // gives them up.
        transfer->consumeBody(data->getLength());
    }
    return data;
}

std::string IOSXMLHttpRequest::getResponseHeader(const std::string& name) const {
    if (!transfer->isHTTPResponse()) {
        return std::string();
    }
    std::string value;
    bool found = false;
    for (const auto& header : transfer->getHeaders()) {
        if (equalsIgnoringCase(header.first, name)) {
            // Repeated headers are joined in the order received: a and b give "a, b". The found
            // flag, not an empty value, decides on the separator, so an empty first header
            // followed by b gives ", b".
            value += (found ? ", " : "") + header.second;
            found = true;
        }
    }
    return value;
}

std::string IOSXMLHttpRequest::getAllResponseHeaders() const {
    if (!transfer->isHTTPResponse()) {
        return std::string();
    }
    std::string text;
    for (const auto& header : transfer->getHeaders()) {
        // Repeated headers keep a line each here, and the last line ends with a line break too.
        text += header.first + ": " + header.second + "\n";
    }
    return text;
}

int32 IOSXMLHttpRequest::getStatus() const {
    if (!transfer->hasResponse()) {
        return 0;
    }
    // A response that did not come over HTTP, such as a local file, has no status code of its own
    // and reports 200; before any response the status is 0.
    return transfer->isHTTPResponse() ? transfer->getStatusCode() : 200;
}

void IOSXMLHttpRequest::transferReceivedResponse() {
    const SPXMLHttpRequest keep = self();
    readyState = 2;
    setTotalBytes(transfer->getExpectedLength());
    setLoadedBytes(0);
    notifyXMLHttpRequestListenersReadyStateChange();
    // Asked again because a listener may have aborted the request during the notification just
    // above, and then no file should be created.
    if (!getResponseFilePath().empty() && transfer->isRunning()) {
        std::string reason;
        if (!transfer->openResponseFile(getResponseFilePath(), reason)) {
            failToWriteResponseFile(reason);
        }
    }
}

void IOSXMLHttpRequest::transferReceivedData(const uint8* bytes, size_t length) {
    const SPXMLHttpRequest keep = self();
    readyState = 3;
    std::string reason;
    if (!transfer->keepBody(bytes, length, reason)) {
        // keepBody fails for different reasons: with a response file set it is reported as a write
        // error, otherwise with the reason that the transfer gave.
        if (getResponseFilePath().empty()) {
            failToKeepBody(reason);
        } else {
            failToWriteResponseFile(reason);
        }
        return;
    }
    // Counted before the notifications, so a progress listener sees a total that includes this
    // block.
    addLoadedBytes(static_cast<int64>(length));
    notifyXMLHttpRequestListenersProgress();
    notifyXMLHttpRequestListenersReadyStateChange();
}

void IOSXMLHttpRequest::transferFinished() {
    const SPXMLHttpRequest keep = self();
    readyState = 4;
    // Closed before any listener runs, so a load listener that opens the file finds it finished.
    transfer->closeResponseFile();
    notifyXMLHttpRequestListenersReadyStateChange();
    notifyXMLHttpRequestListenersLoad();
    notifyXMLHttpRequestListenersLoadEnd();
}

void IOSXMLHttpRequest::transferFailed(const platform::HttpTransfer::Failure& failure) {
    const SPXMLHttpRequest keep = self();
    QPLX_LOG_WARNING("The request for '%s' failed: %s (%d)", getURL().c_str(), failure.message.c_str(), failure.code);
    readyState = 4;
    // A failed transfer leaves nothing to read: a body cut midway must not pass for the response.
    transfer->clear();
    notifyXMLHttpRequestListenersReadyStateChange();
    const SPError error = errorOf(failure);
    if (failure.timedOut && getTimeout() > 0) {
        notifyXMLHttpRequestListenersTimeout(error);
    } else {
        notifyXMLHttpRequestListenersError(error);
    }
    // Follows either outcome, so a listener can do its cleanup on load end alone.
    notifyXMLHttpRequestListenersLoadEnd();
}

void IOSXMLHttpRequest::transferRefusedCredentials() {
    const SPXMLHttpRequest keep = self();
    // Copied because a listener may open the request again with another URL before the warning
    // below is written.
    const std::string url = getURL();
    readyState = 4;
    // Refused credentials reach the listeners as an abort, with neither an error nor a ready state
    // change.
    notifyXMLHttpRequestListenersAbort();
    notifyXMLHttpRequestListenersLoadEnd();
    QPLX_LOG_WARNING("XHR: Aborting Request %s - wrong credentials", url.c_str());
}

SPError IOSXMLHttpRequest::errorOf(const platform::HttpTransfer::Failure& failure) const {
    if (failure.timedOut && getTimeout() > 0) {
        // A limit of 1500 milliseconds gives "Timeout (1.50 seconds)", with code 0 in place of the
        // transfer's own code.
        return std::make_shared<Error>(
            0, StringUtils::format("Timeout (%.2f seconds)", static_cast<float>(getTimeout()) / 1000.0f), SPObject());
    }
    return std::make_shared<Error>(failure.code, failure.message, SPObject());
}

void IOSXMLHttpRequest::failToWriteResponseFile(const std::string& reason) {
    QPLX_LOG_ERROR("The response of '%s' cannot be written: %s", getURL().c_str(), reason.c_str());
    transfer->clear();
    // The error goes out before the ready state becomes 4, the reverse of failToKeepBody. Both
    // helpers rely on the calling callback to keep the object alive.
    notifyXMLHttpRequestListenersError(std::make_shared<Error>(0, CANT_WRITE_FILE_MESSAGE, SPObject()));
    readyState = 4;
    notifyXMLHttpRequestListenersReadyStateChange();
    notifyXMLHttpRequestListenersLoadEnd();
}

void IOSXMLHttpRequest::failToKeepBody(const std::string& reason) {
    QPLX_LOG_WARNING("The request for '%s' failed: %s", getURL().c_str(), reason.c_str());
    transfer->clear();
    readyState = 4;
    notifyXMLHttpRequestListenersReadyStateChange();
    // The transfer's reason is itself the message that listeners get, unlike the fixed text for a
    // file that cannot be written.
    notifyXMLHttpRequestListenersError(std::make_shared<Error>(0, reason, SPObject()));
    notifyXMLHttpRequestListenersLoadEnd();
}

SPXMLHttpRequest IOSXMLHttpRequest::self() {
    // Null when no shared pointer owns the object, so callers only hold the result and do not use
    // it.
    return std::dynamic_pointer_cast<XMLHttpRequest>(weak_from_this().lock());
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
