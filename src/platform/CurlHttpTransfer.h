#ifndef PLATFORM_CURLHTTPTRANSFER_H
#define PLATFORM_CURLHTTPTRANSFER_H

#include <deque>
#include <map>
#include <memory>

#include "platform/BodyMemory.h"
#include "platform/GrowingBlock.h"
#include "platform/HttpTransfer.h"
#include "platform/MainLoopSource.h"
#include "platform/ResponseFile.h"

namespace platform {

class CurlFunctions;

/*!
 @class CurlHttpTransfer
 The HttpTransfer on libcurl. An asynchronous transfer is an easy handle on
 this object's own multi handle, whose sockets and timer the main loop
 watches through this object as a MainLoopSource (registered while a
 transfer runs). What curl reports from inside its callbacks is queued and
 handed to the observer once curl has returned, so the observer may cancel,
 restart or destroy the transfer from any report. The first step of a
 transfer is posted to the loop by start, behind whatever the caller posted
 before it: nothing is reported before those posts ran.

 Only the final response of a transfer is reported: interim (1xx) answers
 and followed redirects are not. Credentials go out as Basic credentials.

 An asynchronous transfer that has taken RECEIVED_PER_PASS bytes in a pass
 is paused (curl keeps the block it was offering) until the next pass.

 libcurl is loaded when the first transfer starts (CurlFunctions); when it
 cannot be, every transfer fails with the reason.

 Made by HttpTransfer::create and always held by a shared pointer. Loop
 thread only.
*/
class CurlHttpTransfer : public HttpTransfer,
                         public MainLoopSource,
                         public std::enable_shared_from_this<CurlHttpTransfer> {
public:
    /*!
     A transfer on loop through library's functions; null: the process's
     libcurl (CurlFunctions::get), loaded when the first transfer starts.
    */
    CurlHttpTransfer(MainLoop& loop, int64 largestBodyInMemory, const CurlFunctions* library = nullptr);
    ~CurlHttpTransfer() override;

    CurlHttpTransfer(const CurlHttpTransfer&) = delete;
    CurlHttpTransfer& operator=(const CurlHttpTransfer&) = delete;

    void start(const Request& request, Observer* observer) override;
    bool perform(const Request& request, Failure& failure) override;
    void cancel() override;
    void clear() override;
    bool isRunning() const override;

    bool hasResponse() const override;
    bool isHTTPResponse() const override;
    int32 getStatusCode() const override;
    int64 getExpectedLength() const override;
    const std::vector<std::pair<std::string, std::string>>& getHeaders() const override;
    std::string getCharset() const override;

    bool openResponseFile(const std::string& path, std::string& error) override;
    void closeResponseFile() override;
    bool keepBody(const uint8* bytes, size_t length, std::string& error) override;
    bool hasBody() const override;
    BodyBytes shareBody() const override;
    void consumeBody(size_t length) override;
    bool saveBody(const std::string& path, std::string& error) override;

    int64 prepare(std::vector<pollfd>& fds) override;
    void dispatch(const std::vector<pollfd>& fds) override;

private:
    struct Handles;
    struct Event {
        enum Type { RESPONSE, DATA, FINISHED, FAILED };
        Type type;
        std::string data;
        Failure failure;
    };
    struct Response {
        Response();
        bool received;
        bool http;
        int32 status;
        int64 expectedLength;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    // Finds curl's functions the first time; false, with failure, when curl cannot be loaded.
    bool loadCurl(Failure& failure);
    // Makes the multi handle the first time; false, with failure, when curl cannot be loaded or refuses.
    bool makeMultiHandle(Failure& failure);
    // Sets up a new easy handle for request; false, with failure, when curl cannot be loaded or refuses.
    bool setUp(const Request& request, Failure& failure);
    void releaseEasyHandle();
    // Runs the synchronous transfer to its end, or until the loop's end is requested (stopped is then set).
    int performBlocking(bool& stopped);
    // The first step of an asynchronous transfer, posted by start.
    void kick(uint64 startedGeneration);
    // Runs curl on the sockets that are ready and on its timer, then reports.
    void driveCurl(int socket, int eventMask);
    void collectFinishedTransfers();
    void deliverEvents();
    // Ends the running transfer without a report; the response, the body and the response file stay.
    void finishRunning();

    void headerLine(const char* text, size_t length);
    // Answers the bytes taken, or curl's pause once this pass has taken its share.
    size_t bodyBlock(const char* bytes, size_t length);
    // Lets a transfer paused by an earlier pass go on; curl hands over the block it kept at once.
    void resume();
    // The response of a transfer that is not HTTP (a file), at its first block or its end.
    void receiveResponseWithoutHeaders();
    // Makes the body room for more bytes at its end, charged; false, with error, when refused.
    bool makeRoomInBody(size_t more, std::string& error);
    // Makes the body's block reserve the addresses of its first wanted bytes, moving it; false when the system
    // refuses them, or when the block is shared and must stay.
    bool enlargeBody(size_t wanted);
    // The addresses a body reserves to hold wanted bytes after reservedBefore: the length its response announced,
    // else twice what it had, within the most it may reach (its own bound and the sum of all bodies), at least
    // wanted.
    size_t reservationFor(size_t wanted, size_t reservedBefore) const;
    void queue(Event::Type type, const std::string& data = std::string(), const Failure& failure = Failure());
    Failure failureOf(int code) const;

    static size_t onHeader(char* buffer, size_t size, size_t count, void* self);
    static size_t onBody(char* buffer, size_t size, size_t count, void* self);
    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long milliseconds, void* self);

    MainLoop& loop;
    const int64 largestBodyInMemory;
    // Null until the first transfer starts, unless given; set whenever a handle exists.
    const CurlFunctions* curl;
    const std::unique_ptr<Handles> handles;
    Observer* observer;
    uint64 generation;
    bool running;
    bool kicked;
    bool registered;
    bool synchronous;
    bool credentialsOffered;
    // Response bytes taken since this pass began, and whether the transfer waits for the next pass.
    int64 receivedThisPass;
    bool paused;
    // The local file the transfer reads, held open until the transfer ends: its descriptor's number names it.
    std::shared_ptr<const OpenedFile> file;
    std::map<int, short> sockets;
    int64 timerDeadline;
    std::deque<Event> events;

    Response response;
    // The response whose headers are arriving; it becomes the response when final.
    Response incoming;
    bool readingHeaders;

    // The body's bytes, [start, end) of its block, and the charge of the memory the block holds, which goes with
    // the last holder. Bytes are only ever added past the end, and the block moves to a larger reservation only
    // while nothing shares it, so that what shareBody's holders see never changes.
    struct HeldBody {
        HeldBody();
        // The bytes kept.
        size_t size() const { return end - start; }
        // Moves the bytes to the block's start and gives back the memory past them; only while nothing shares them.
        void compact();

        GrowingBlock block;
        size_t start;
        size_t end;
        BodyMemory::Charge charge;
    };
    // Never null; replaced rather than changed where shareBody's holders would see it.
    std::shared_ptr<HeldBody> body;
    bool bodyKept;
    // Why a synchronous transfer stopped taking its body (too large for memory); empty otherwise.
    std::string synchronousRefusal;
    ResponseFile responseFile;
    // The bytes written to the response file since it was opened.
    int64 responseFileBytes;
};

} // namespace platform

#endif
