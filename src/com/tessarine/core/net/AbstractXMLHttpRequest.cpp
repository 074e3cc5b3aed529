/*
 * Keeps the bookkeeping of a request while a subclass does the transfer. open stores the target
 * and resets the outcome of the previous use, send puts an asynchronous request into a static
 * table that owns it, and the load-end notifier takes it out again. In between, the subclass
 * updates the byte counters and calls the notifiers, which all go through the notify template. The
 * error and timeout notifiers also store their error, which getError and getResponseError then
 * read.
 */
#include "com/tessarine/core/net/AbstractXMLHttpRequest.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::net::AbstractXMLHttpRequest);

namespace com {
namespace tessarine {
namespace core {
namespace net {

namespace {

const char* const USER_AGENT_HEADER = "User-Agent";
const char* const USER_AGENT_PRODUCT = "PevrixJS/";
const char* const USER_AGENT_VERSION = "1.4";
// Starts with a space because setDefaultUserAgent appends it straight after the closing
// parenthesis.
const char* const USER_AGENT_ENGINE = " AppleWebKit/999.00 (KHTML, like Gecko) Mobile Safari/9999.00.0";

} // namespace

// The raw pointer key only identifies the request; the shared pointer stored as the value is what
// keeps it alive.
AbstractXMLHttpRequest::InFlightRequests AbstractXMLHttpRequest::inFlightRequests;

AbstractXMLHttpRequest::AbstractXMLHttpRequest()
    : readyState(0), async(true), timeout(0), totalBytes(0), loadedBytes(0), cachePolicy(0),
      bufferSize(DEFAULT_BUFFER_SIZE), withCredentials(false), responseFileFlag(false) {
}

AbstractXMLHttpRequest::~AbstractXMLHttpRequest() = default;

void AbstractXMLHttpRequest::addXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given listener cannot be null.");
    }
    // Listeners are compared by pointer, so adding the same one again keeps its first position and
    // it is called once per event.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void AbstractXMLHttpRequest::removeXMLHttpRequestListener(const SPXMLHttpRequestListener& listener) {
    const Listeners::iterator found = std::find(listeners.begin(), listeners.end(), listener);
    // Erasing the end iterator is undefined behaviour, so a listener that is not in the list has
    // to be skipped.
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void AbstractXMLHttpRequest::removeAllXMLHttpRequestListeners() {
    listeners.clear();
}

void AbstractXMLHttpRequest::setRequestHeader(const std::string& name, const std::string& value) {
    // A second call with the same name replaces the value. The map compares names by exact case,
    // so "Accept" and "accept" become two entries.
    requestHeaders[name] = value;
}

void AbstractXMLHttpRequest::open(const std::string& method, const std::string& url, bool async,
                                  const std::string& user, const std::string& password) {
    this->method = method;
    this->url = url;
    this->async = async;
    this->user = user;
    this->password = password;
    // Without these resets a reused request would still report the error and byte counts of its
    // previous transfer. Timeout, cache policy, buffer size and response file path carry over to
    // the next use.
    error.reset();
    totalBytes = 0;
    loadedBytes = 0;
}

// The body goes unnamed because this part only handles the table entry. A synchronous request
// never enters the table.
void AbstractXMLHttpRequest::send(const SPData&) {
    if (!async) {
        return;
    }
    // A request that no shared pointer owns is kept alive by its owner alone.
    const SPXMLHttpRequest self = std::dynamic_pointer_cast<XMLHttpRequest>(weak_from_this().lock());
    // lock() gives null when no shared pointer owns the request, where shared_from_this() would
    // throw; an empty pointer in the table would hold nothing.
    if (self) {
        inFlightRequests[this] = self;
    }
}

void AbstractXMLHttpRequest::setTimeout(int32 milliseconds) {
    timeout = milliseconds;
}

// The reference points at the field itself: a later open changes the text the caller sees, and it
// must not be used once the request is gone.
const std::string& AbstractXMLHttpRequest::getURL() const {
    return url;
}

const std::string& AbstractXMLHttpRequest::getMethod() const {
    return method;
}

bool AbstractXMLHttpRequest::isAsync() const {
    return async;
}

int32 AbstractXMLHttpRequest::getTimeout() const {
    return timeout;
}

std::string AbstractXMLHttpRequest::getStatusText() const {
    const int32 status = getStatus();
    // Status 0 gives an empty text without a lookup.
    return status == 0 ? std::string() : util::WebUtils::httpStatusCodeToString(status);
}

int32 AbstractXMLHttpRequest::getReadyState() const {
    return readyState;
}

int64 AbstractXMLHttpRequest::getTotalBytes() const {
    return totalBytes;
}

int64 AbstractXMLHttpRequest::getLoadedBytes() const {
    return loadedBytes;
}

SPError AbstractXMLHttpRequest::getError() const {
    return error;
}

SPError AbstractXMLHttpRequest::getResponseError() const {
    // The stored error is checked before the status, so a transfer that failed after a 200 status
    // had come in still answers with its error.
    if (error) {
        return error;
    }
    const int32 status = getStatus();
    if (status == 200) {
        return SPError();
    }
    // The temporary string behind c_str() lives until the end of the full expression, so it is
    // still valid while format reads it.
    return std::make_shared<Error>(status,
                                   util::StringUtils::format("The server responded with status %d (%s)", status,
                                                             util::WebUtils::httpStatusCodeToString(status).c_str()),
                                   SPObject());
}

int32 AbstractXMLHttpRequest::getCachePolicy() const {
    return cachePolicy;
}

void AbstractXMLHttpRequest::setCachePolicy(int32 cachePolicy) {
    this->cachePolicy = cachePolicy;
}

void AbstractXMLHttpRequest::setBufferSize(int32 bufferSize) {
    this->bufferSize = bufferSize;
}

int32 AbstractXMLHttpRequest::getBufferSize() const {
    return bufferSize;
}

void AbstractXMLHttpRequest::setResponseFilePath(const std::string& path, bool flag) {
    responseFilePath = path;
    responseFileFlag = flag;
}

std::string AbstractXMLHttpRequest::getResponseFilePath() const {
    return responseFilePath;
}

void AbstractXMLHttpRequest::setWithCredentials(bool withCredentials) {
    this->withCredentials = withCredentials;
}

const std::string& AbstractXMLHttpRequest::getUser() const {
    return user;
}

const std::string& AbstractXMLHttpRequest::getPassword() const {
    return password;
}

const std::map<std::string, std::string>& AbstractXMLHttpRequest::getRequestHeaders() const {
    return requestHeaders;
}

void AbstractXMLHttpRequest::setTotalBytes(int64 totalBytes) {
    this->totalBytes = totalBytes;
}

void AbstractXMLHttpRequest::setLoadedBytes(int64 loadedBytes) {
    this->loadedBytes = loadedBytes;
}

void AbstractXMLHttpRequest::addLoadedBytes(int64 length) {
    // Adds to the running count that open set to zero: pieces of 4096 and 1000 bytes leave 5096.
    // setLoadedBytes overwrites the count instead.
    loadedBytes += length;
}

void AbstractXMLHttpRequest::setDefaultUserAgent() {
    const framework::SPApplication application = framework::Application::getInstance();
    // Both the application and its system information may be null, and each is checked before use.
    const std::shared_ptr<framework::SystemInfo> systemInfo =
        application ? application->getSystemInfo() : std::shared_ptr<framework::SystemInfo>();
    std::string platformName;
    std::string osVersion;
    std::string deviceModel;
    if (systemInfo) {
        platformName = systemInfo->getPlatformName();
        osVersion = systemInfo->getOSVersion();
        deviceModel = systemInfo->getDeviceModelName();
    }
    // Replaces a User-Agent set earlier. With no system information the parenthesised part comes
    // out as "( ; )". The first piece is wrapped in std::string because two character pointers
    // cannot be added.
    setRequestHeader(USER_AGENT_HEADER, std::string(USER_AGENT_PRODUCT) + USER_AGENT_VERSION + " (" + platformName +
                                            " " + osVersion + "; " + deviceModel + ")" + USER_AGENT_ENGINE);
}

template <typename Call> void AbstractXMLHttpRequest::notify(const Call& call) {
    // The cast turns the base object's pointer into the interface type that listeners take. For a
    // request no shared pointer owns, self is null: listeners then receive null and nothing is
    // held.
    const SPXMLHttpRequest self = std::dynamic_pointer_cast<XMLHttpRequest>(weak_from_this().lock());
    // The copied shared pointers also keep each listener alive through the loop, even if a
    // callback removes it and drops its last other reference.
    const Listeners copy = listeners;
    for (const SPXMLHttpRequestListener& listener : copy) {
        call(*listener, self);
    }
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersLoadStart() {
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onLoadStart(self); });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersProgress() {
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onProgress(self); });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersAbort() {
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onAbort(self); });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersError(const SPError& error) {
    // A copy: a listener that re-opens the request clears the stored error, which error may refer to.
    const SPError stored = error;
    // Set before the loop so that getError and getResponseError already return it when called from
    // within onError.
    this->error = stored;
    // Capturing by reference works because notify makes its calls before it returns, while stored
    // is still in scope.
    notify([&stored](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onError(self, stored); });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersLoad() {
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onLoad(self); });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersTimeout(const SPError& error) {
    // Copied for the same reason as in the error notifier: the argument may refer to the field
    // that open resets.
    const SPError stored = error;
    this->error = stored;
    notify([&stored](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) {
        listener.onTimeout(self, stored);
    });
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersLoadEnd() {
    // Held here, the request outlives its table entry until this returns.
    const SPXMLHttpRequest self = std::dynamic_pointer_cast<XMLHttpRequest>(weak_from_this().lock());
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& request) { listener.onLoadEnd(request); });
    // The entry goes only after the callbacks, so during onLoadEnd getInFlightRequestCount still
    // counts this request. Erasing a key that is not there changes nothing.
    if (async) {
        inFlightRequests.erase(this);
    }
}

void AbstractXMLHttpRequest::notifyXMLHttpRequestListenersReadyStateChange() {
    notify([](XMLHttpRequestListener& listener, const SPXMLHttpRequest& self) { listener.onReadyStateChange(self); });
}

size_t AbstractXMLHttpRequest::getInFlightRequestCount() {
    return inFlightRequests.size();
}

void AbstractXMLHttpRequest::releaseInFlightRequests() {
    // Emptied before the requests go: a destructor must not find the table half torn down.
    InFlightRequests released(std::move(inFlightRequests));
    // A moved-from map is valid but its content is unspecified, so clear makes it certainly empty.
    // The references are dropped when released goes out of scope, and a destructor that runs then
    // sees a count of 0.
    inFlightRequests.clear();
}

} // namespace net
} // namespace core
} // namespace tessarine
} // namespace com
