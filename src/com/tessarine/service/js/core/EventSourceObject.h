#ifndef COM_TESSARINE_SERVICE_JS_CORE_EVENTSOURCEOBJECT_H
#define COM_TESSARINE_SERVICE_JS_CORE_EVENTSOURCEOBJECT_H

#include <memory>
#include <string>

#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"
#include "com/tessarine/service/js/WebKitNode.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class EventSourceObject;
typedef std::shared_ptr<EventSourceObject> SPEventSourceObject;

/*!
 @class EventSourceObject
 The node of a script EventSource: one long asynchronous GET at a time
 ("Accept: text/event-stream", "Cache-Control: no-cache", and
 "Last-Event-ID" once an event boundary took an id over), read as it
 arrives, cut into lines ("\r\n", "\n" or "\r") and assembled into events
 from the fields "event", "data", "id" and "retry".

 A response opens the stream ("open") when its status is 200 and its
 content type holds "event-stream"; anything else is ignored until it
 ends. Every ending (an error, a time-out, or the end of the body with any
 status but 204) fires "error" and connects again after the reconnection
 time (3000 ms, or a positive "retry"); 204 closes the source with one
 "error". Each connection starts with no partial line or event: a line
 cut by a dropped connection is never completed by the next stream. The
 event ids carry over. Each block of text is scanned once, for its own line
 ends only; a line that grows past MAXIMUM_LINE_LENGTH bytes without an end
 (or stuck behind a NUL character, where cutting stops) closes the source
 with an ERROR line and one "error", rather than taking memory without end.

 The scheduled connection holds the node weakly: a node that went in the
 meantime is not connected. close (and the node's end) cancels it, drops
 the request and makes the source silent. The wrapper is not protected
 from collection: a source the script dropped is closed when collected.

 Main thread only.
*/
class EventSourceObject : public WebKitNode, public com::tessarine::core::net::XMLHttpRequestListener {
    QPLX_CLASS_OBJECT
public:
    enum ReadyState { CONNECTING = 0, OPEN = 1, CLOSED = 2 };

    /*! The reconnection time of a new source, in milliseconds. */
    static const int32 DEFAULT_RECONNECTION_TIME = 3000;

    /*! The longest line a stream may send, in bytes: far past any event a game sends. */
    static const uint32 MAXIMUM_LINE_LENGTH = 4 * 1024 * 1024;

    /*! A closed-over source of nothing: no address, CONNECTING, nothing scheduled. */
    EventSourceObject();

    /*! A source of url (resolved already), CONNECTING; start schedules its first connection. */
    EventSourceObject(const std::string& url, bool withCredentials);
    ~EventSourceObject() override;

    /*! Schedules the first connection on the main loop's next pass; call once a shared pointer owns the node. */
    void start();

    const std::string& getURL() const;
    bool getWithCredentials() const;
    uint32 getReadyState() const;

    /*! Starts a connection (see the class); nothing once closed. */
    void connect();

    /*! CLOSED: cancels the pending connection and drops the request without a word to scripts. */
    void close();

    /*! close, then ends as any node. */
    void end() override;

    void onLoadStart(const com::tessarine::core::net::SPXMLHttpRequest& request) override;
    void onProgress(const com::tessarine::core::net::SPXMLHttpRequest& request) override;
    void onAbort(const com::tessarine::core::net::SPXMLHttpRequest& request) override;
    void onError(const com::tessarine::core::net::SPXMLHttpRequest& request,
                 const com::tessarine::core::SPError& error) override;
    void onLoad(const com::tessarine::core::net::SPXMLHttpRequest& request) override;
    void onTimeout(const com::tessarine::core::net::SPXMLHttpRequest& request,
                   const com::tessarine::core::SPError& error) override;
    void onLoadEnd(const com::tessarine::core::net::SPXMLHttpRequest& request) override;
    void onReadyStateChange(const com::tessarine::core::net::SPXMLHttpRequest& request) override;

private:
    void processStream();
    // Cuts the complete lines off the buffer and handles them, in order.
    void cutLines();
    void processLine(const std::string& line);
    void processField(const std::string& name, const std::string& value);
    void dispatchAssembledEvent();
    void reconnect();
    void scheduleConnect(uint64 delay);

    com::tessarine::core::net::SPXMLHttpRequest request;
    std::string url;
    bool withCredentials;
    uint32 readyState;
    std::string lastEventId;
    int32 reconnectionTime;
    std::string buffer;
    // How much of buffer is known to hold no line end: a new block is scanned from there.
    size_t scanned;
    std::string eventType;
    std::string data;
    std::string eventId;
    uint64 connectTask;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
