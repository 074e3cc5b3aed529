/*
 * Turns the growing body of an HTTP response into script events. start schedules connect; the
 * request's progress and state callbacks both lead to processStream, which appends the text to
 * buffer. cutLines, processLine and processField then collect the fields of one event until an
 * empty line makes dispatchAssembledEvent send it. Script listeners run in the middle of this path
 * and may close the source, so the steps after a dispatch test readyState again.
 */
#include "com/tessarine/service/js/core/EventSourceObject.h"

#include <cstdlib>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "com/tessarine/service/js/core/JSEvent.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"

QPLX_REGISTER_CLASS(com::tessarine::service::js::core::EventSourceObject)

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

using com::tessarine::core::SPError;
using com::tessarine::core::framework::Application;
using com::tessarine::core::net::SPXMLHttpRequest;
using com::tessarine::core::net::XMLHttpRequest;

const uint32 EventSourceObject::MAXIMUM_LINE_LENGTH;

namespace {

// Null when there is no application; callers test for it.
std::shared_ptr<com::tessarine::core::util::Scheduler> scheduler() {
    const auto application = Application::getInstance();
    return application ? application->getScheduler() : nullptr;
}

} // namespace

EventSourceObject::EventSourceObject() : EventSourceObject(std::string(), false) {
}

EventSourceObject::EventSourceObject(const std::string& url, bool withCredentials)
    : WebKitNode("EventSource"), url(url), withCredentials(withCredentials), readyState(CONNECTING),
      reconnectionTime(DEFAULT_RECONNECTION_TIME), scanned(0), connectTask(0) {
}

EventSourceObject::~EventSourceObject() = default;

void EventSourceObject::start() {
    scheduleConnect(0);
}

const std::string& EventSourceObject::getURL() const {
    return url;
}

bool EventSourceObject::getWithCredentials() const {
    return withCredentials;
}

uint32 EventSourceObject::getReadyState() const {
    return readyState;
}

void EventSourceObject::scheduleConnect(uint64 delay) {
    const auto calls = scheduler();
    if (!calls) {
        QPLX_LOG_ERROR_MODULE("JS", "No scheduler to connect '%s' with", url);
        return;
    }
    // The call may outlive the node: it connects only a node that still exists.
    const std::weak_ptr<EventSourceObject> node = getSPThis<EventSourceObject>();
    // The id is kept so that close can cancel the call; 0 means that none is pending.
    connectTask = calls->callFunctionAfterDelay(
        [node]() {
            if (const SPEventSourceObject source = node.lock()) {
                source->connect();
            }
        },
        delay);
}

void EventSourceObject::connect() {
    // This call has run, so close must no longer try to cancel it.
    connectTask = 0;
    if (readyState == CLOSED || isEnded()) {
        return;
    }
    // One request serves all reconnections, so the listener is added once; only close drops it.
    if (!request) {
        request = XMLHttpRequest::create();
        request->addXMLHttpRequestListener(getSPThis<EventSourceObject>());
        request->setWithCredentials(true);
    }
    readyState = CONNECTING;
    // A new stream starts a new line and a new event: what the last one cut off is gone.
    buffer.clear();
    scanned = 0;
    eventType.clear();
    data.clear();
    request->setRequestHeader("Cache-Control", "no-cache");
    request->setRequestHeader("Accept", "text/event-stream");
    if (!lastEventId.empty()) {
        request->setRequestHeader("Last-Event-ID", lastEventId);
    }
    request->open("GET", url, true, "", "");
    request->send(com::tessarine::core::SPData());
}

// CLOSED is set first, so anything that runs during the teardown already sees a closed source. The
// request leaves the member and loses its listeners before abort, which therefore cannot call back
// into this node; the local pointer keeps it alive until abort returns.
void EventSourceObject::close() {
    readyState = CLOSED;
    if (connectTask != 0) {
        if (const auto calls = scheduler()) {
            calls->cancelFunctionCallAfterDelay(connectTask);
        }
        connectTask = 0;
    }
    if (request) {
        const SPXMLHttpRequest dropped = request;
        request.reset();
        dropped->removeAllXMLHttpRequestListeners();
        dropped->abort();
    }
}

void EventSourceObject::end() {
    close();
    WebKitNode::end();
}

void EventSourceObject::onLoadStart(const SPXMLHttpRequest&) {
}

void EventSourceObject::onProgress(const SPXMLHttpRequest&) {
    processStream();
}

void EventSourceObject::onAbort(const SPXMLHttpRequest&) {
}

void EventSourceObject::onError(const SPXMLHttpRequest&, const SPError& error) {
    QPLX_LOG_ERROR_MODULE("JS", "GET'%s': %s", url, error ? error->getMessage() : std::string());
    reconnect();
}

void EventSourceObject::onLoad(const SPXMLHttpRequest& finished) {
    // Closing before the dispatch lets listeners read CLOSED, and no reconnection is scheduled.
    if (finished->getStatus() == 204) {
        close();
        dispatchEvent("error");
        return;
    }
    reconnect();
}

void EventSourceObject::onTimeout(const SPXMLHttpRequest& request, const SPError& error) {
    onError(request, error);
}

void EventSourceObject::onLoadEnd(const SPXMLHttpRequest&) {
}

void EventSourceObject::onReadyStateChange(const SPXMLHttpRequest&) {
    processStream();
}

void EventSourceObject::reconnect() {
    if (readyState == CLOSED) {
        return;
    }
    // Set before the dispatch, so a listener of "error" can tell a retry (CONNECTING) from a final
    // end (CLOSED).
    readyState = CONNECTING;
    dispatchEvent("error");
    // A listener of "error" may have closed the source.
    if (readyState != CLOSED) {
        scheduleConnect(static_cast<uint64>(reconnectionTime));
    }
}

void EventSourceObject::processStream() {
    // The type is matched as a substring, so "text/event-stream; charset=utf-8" passes too.
    if (readyState == CONNECTING && request && request->getStatus() == 200 &&
        request->getResponseHeader("Content-Type").find("event-stream") != std::string::npos) {
        readyState = OPEN;
        dispatchEvent("open");
    }
    // Also catches a listener of "open" that closed the source, which leaves request null.
    if (readyState != OPEN || !request) {
        return;
    }
    buffer += request->getResponseText(nullptr, true);
    cutLines();
    // Tested after the cutting, so the size is that of the unfinished rest and not of a large
    // block of short lines.
    if (buffer.size() > MAXIMUM_LINE_LENGTH && readyState != CLOSED) {
        QPLX_LOG_ERROR_MODULE("JS", "The event stream '%s' sent a line longer than %u bytes; the source is closed", url,
                              MAXIMUM_LINE_LENGTH);
        close();
        // The swap gives the memory back, which clear need not do.
        std::string().swap(buffer);
        scanned = 0;
        dispatchEvent("error");
    }
}

// start is where the current line begins, scanned where the search goes on. With "data: a\n\nda"
// the lines "data: a" and "" are handled, start ends at 9 and scanned at 11; after the erase the
// buffer is "da" and scanned is 2, so the next block is searched from its first byte.
void EventSourceObject::cutLines() {
    // A NUL character stops the cutting as the end of the text does: what follows it waits.
    static const char stops[] = {'\r', '\n', '\0'};
    size_t start = 0;
    for (;;) {
        // The explicit length makes the NUL part of the set; without it the array would be read as
        // a string that ends there.
        const size_t end = buffer.find_first_of(stops, scanned, sizeof stops);
        if (end == std::string::npos || buffer[end] == '\0') {
            scanned = end == std::string::npos ? buffer.size() : end;
            break;
        }
        const std::string line = buffer.substr(start, end - start);
        // "\r\n" found together counts as one end: in "a\r\nb" the line ends at 1 and the next
        // starts at 3. Taken apart, the "\n" would give an empty line, which dispatches the event.
        const size_t endLength = buffer[end] == '\r' && end + 1 < buffer.size() && buffer[end + 1] == '\n' ? 2 : 1;
        start = end + endLength;
        scanned = start;
        processLine(line);
    }
    // The handled lines leave at once, not one by one: each removal would move the rest of the text.
    buffer.erase(0, start);
    scanned -= start;
}

// An empty line ends the event and a leading colon marks a comment. Otherwise the first colon
// splits name from value, and one space after it is dropped: "data: x" gives "x", while two spaces
// leave one. A line with no colon is a field with an empty value.
void EventSourceObject::processLine(const std::string& line) {
    if (line.empty()) {
        dispatchAssembledEvent();
        return;
    }
    if (line[0] == ':') {
        return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        processField(line, std::string());
        return;
    }
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') {
        value.erase(0, 1);
    }
    processField(line.substr(0, colon), value);
}

// Fields of other names are ignored. Each "data" line adds its own "\n", so "a" and "b" give
// "a\nb\n".
void EventSourceObject::processField(const std::string& name, const std::string& value) {
    if (name == "event") {
        eventType = value;
    } else if (name == "data") {
        data += value;
        data += "\n";
    } else if (name == "id") {
        eventId = value;
    } else if (name == "retry") {
        // Text that is no number gives 0 and is refused like a negative value; the upper bound
        // keeps the cast to int32 in range. The new time applies from the next reconnection.
        const long milliseconds = std::strtol(value.c_str(), nullptr, 10);
        if (milliseconds >= 1 && milliseconds <= 0x7fffffffL) {
            reconnectionTime = static_cast<int32>(milliseconds);
        }
    }
}

void EventSourceObject::dispatchAssembledEvent() {
    // The id is taken over even when the event has no data and is dropped. eventId is not cleared,
    // so later events without an id repeat it.
    lastEventId = eventId;
    if (data.empty()) {
        eventType.clear();
        return;
    }
    // Drops the "\n" after the last data line. A lone "data" line therefore still sends an event,
    // with empty text.
    data.erase(data.size() - 1);
    const std::string type = eventType.empty() ? std::string("message") : eventType;
    // Copied and cleared before the early returns and the dispatch, so the next event starts empty
    // whichever way this one ends.
    const std::string text = data;
    data.clear();
    eventType.clear();
    // A listener closed the source earlier in this text: nothing more is taken from it.
    const JSObjectRef target = getJSObject();
    const JSGlobalContextRef ctx = WebKitContext::getInstance()->getGlobalContext();
    if (readyState == CLOSED || isEnded() || target == nullptr || ctx == nullptr) {
        return;
    }
    const JSObjectRef event = JSEvent::JSClass()->makeDefaultEvent(ctx, target, type);
    if (event == nullptr) {
        return;
    }
    utils::JSUtilities::setPropertyAsString(ctx, event, "data", text, false);
    utils::JSUtilities::setPropertyAsString(ctx, event, "lastEventId", lastEventId, false);
    utils::JSUtilities::setPropertyAsString(ctx, event, "origin", request ? request->getURL() : url, false);
    dispatchEventWithObject(type, event);
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
