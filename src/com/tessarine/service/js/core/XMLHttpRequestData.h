#ifndef COM_TESSARINE_SERVICE_JS_CORE_XMLHTTPREQUESTDATA_H
#define COM_TESSARINE_SERVICE_JS_CORE_XMLHTTPREQUESTDATA_H

#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"
#include "com/tessarine/service/js/WebKitNode.h"
#include "com/tessarine/service/js/JSProtectedObject.h"
#include "platform/BodyMemory.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

class XMLHttpRequestData;
typedef std::shared_ptr<XMLHttpRequestData> SPXMLHttpRequestData;

/*!
 @class XMLHttpRequestData
 The node of a script XMLHttpRequest: an event target that owns one core
 request for its whole life and listens to it. Each core callback becomes
 one script event, dispatched synchronously inside the callback. The
 wrapper is held strongly from the ready state 1 to the ready state 4 (or
 0), so that a request the script dropped still delivers its events.

 A local file with an enciphered ".cdf" twin (when the script context has
 a decipher key) is read from the twin, and both the response text and the
 response bytes are the deciphered ones; bytes that do not decipher are
 given as received.

 Ending the node (the context ends, or the wrapper is collected) stops
 listening first, then aborts a running transfer: nothing reaches scripts
 afterwards. Main thread only.
*/
class XMLHttpRequestData : public WebKitNode, public com::tessarine::core::net::XMLHttpRequestListener {
    QPLX_CLASS_OBJECT
public:
    /*! A node with a new request of the application's request class; IllegalStateException without an application. */
    XMLHttpRequestData();
    ~XMLHttpRequestData() override;

    /*! Registers the node as its request's listener, with credentials; call once a shared pointer owns the node. */
    void attach();

    const com::tessarine::core::net::SPXMLHttpRequest& getRequest() const;

    /*!
     Opens the request on url as the script passed it: resolved through the
     script context, and read from the enciphered twin when there is one.
    */
    void open(const std::string& method, const std::string& url, bool async, const std::string& user,
              const std::string& password);

    /*! Sends body (null for none). */
    void send(const com::tessarine::core::SPData& body);

    /*!
     The response text (deciphered when the twin was opened) as a script
     string of ctx, never cut at a zero byte. A body of well-formed UTF-8 that
     declares no other encoding is decoded straight into the string, and
     only once: a read while the body arrives decodes only the bytes that
     came since the last one (a character cut by the end of what came waits
     for its rest) and joins them to the text decoded before, so reading
     the text at every change costs what came, not the whole body. A text
     response (type "" or "text") that announced its length is decoded so as
     its body arrives, a few MiB at a time, so the read at its end decodes
     little; one without a length, which may never end, is decoded only when
     read. The text held is charged to the bodies' bound
     (platform::BodyMemory), at two bytes for each byte of the body it was
     decoded from. Text is decoded ahead of a reader only while its charge
     fits under the bound (else it waits for the read, and the bodies, which
     share the bound, are refused first); the text a script reads is
     charged whatever the bound, so that other bodies find the memory taken.
     The text of a request that fails, times out or is aborted goes with its
     charge at once. Any
     other body (another declared encoding, bytes that are no
     UTF-8, a deciphered twin) is read as the request reads it, its encoding
     detected where the request detects it, with the encoding warning. The
     string of a finished response is made once and kept for later reads
     until the next open or send. Empty without a body;
     IllegalStateException when the text does not fit in memory.
    */
    JSValueRef getResponseText(JSContextRef ctx);

    /*! The response bytes (deciphered when the twin was opened); empty before any body arrived. */
    com::tessarine::core::SPData getResponseData();

    const std::string& getResponseType() const;
    void setResponseType(const std::string& type);

    /*! True for the request's eight event types, else as any node. */
    bool isEventSupported(const std::string& type) override;

    /*! Stops listening, aborts a running transfer, then ends as any node. */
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
    // The bytes deciphered with the context's key; the bytes as received when that fails.
    com::tessarine::core::SPData decipher(const com::tessarine::core::SPData& data) const;
    void logFailure(const com::tessarine::core::SPError& error) const;
    // The response text made from the body.
    JSValueRef decodeResponseText(JSContextRef ctx);
    // While the body of a text response arrives, decodes what came since, once enough came (DECODED_AHEAD_BYTES):
    // the read at its end then finds the text nearly whole instead of decoding all of it in one frame.
    void decodeAsTheBodyArrives();
    // The text of the body's first length bytes of UTF-8, the part decoded before kept and the rest joined to it
    // (complete: the body ends there; else a character cut at the end waits); null when they are no UTF-8, or
    // when ahead (no script asked for it) and its charge does not fit.
    JSValueRef decodeUTF8Since(JSContextRef ctx, const char* bytes, size_t length, bool complete, bool ahead);
    // Lets go of the text kept and its charge.
    void forgetText();

    const com::tessarine::core::net::SPXMLHttpRequest request;
    std::string url;
    bool deciphered;
    std::string responseType;
    // The text of the finished response once a script read it, as the one element of an array; null before.
    SPJSProtectedObject responseText;
    // The text decoded so far of the body arriving, with the function that joins a part to it, as the elements of
    // an array no script can reach; null before, and after open, send or bytes that are no UTF-8.
    SPJSProtectedObject decodedSoFar;
    // The body's bytes that decodedSoFar holds.
    size_t decodedBytes = 0;
    // The memory of the text that decodedSoFar and responseText hold.
    platform::BodyMemory::Charge textCharge;
};

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
