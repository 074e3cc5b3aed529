/*
 * Makes one URL transfer at a time through libcurl, either driven by the main loop or blocking the
 * caller. In the first case start() prepares an easy handle and registers with the loop; curl's
 * callbacks then only record sockets, timers and events, and the events reach the observer after
 * curl has returned. A blocking perform() shares the set-up and the callbacks but uses a multi
 * handle of its own, keeps the body directly and queues nothing. The generation number changes at
 * every start and every end, which is how posted work and queued events of an earlier transfer are
 * recognized and dropped. An asynchronous transfer must be owned by a shared_ptr, since it takes
 * references to itself while it runs.
 */
#include "platform/CurlHttpTransfer.h"

#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/CurlFunctions.h"
#include "platform/MainLoop.h"

namespace platform {

namespace {

// A long, not an int: easy_setopt takes its value as a variable argument, and libcurl reads a long
// for this option.
const long MAXIMUM_REDIRECTS = 20;
// The longest a synchronous transfer sleeps before it looks at curl's timers again.
const int SYNCHRONOUS_WAIT_MILLISECONDS = 1000;

// What a blocking wait is said to wait for: the URL without its query, which may hold what is not to be logged.
std::string requestShownAs(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

// The sizes must agree first: comparing only first.size() characters would take "Expect" and
// "Expect-CT" for the same name.
bool equalsIgnoringCase(const std::string& first, const std::string& second) {
    return first.size() == second.size() && strncasecmp(first.c_str(), second.c_str(), first.size()) == 0;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Text made only of blanks gives an empty string. For "  a b " the first kept character is at 2
// and the last at 4, so 4 - 2 + 1 = 3 characters remain.
std::string trim(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first of several headers with the same name wins. The result points into headers, so it
// lasts only until that vector changes.
const std::string* findHeader(const std::vector<std::pair<std::string, std::string>>& headers,
                              const std::string& name) {
    for (const auto& header : headers) {
        if (equalsIgnoringCase(header.first, name)) {
            return &header.second;
        }
    }
    return nullptr;
}

std::string fileURLForPath(const std::string& localPath) {
    std::string path = localPath;
    if (path.empty() || path[0] != '/') {
        // With a null buffer getcwd allocates the result itself, hence the free below.
        char* const folder = getcwd(nullptr, 0);
        if (folder != nullptr) {
            path = std::string(folder) + "/" + path;
            std::free(folder);
        }
    }
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // isalnum is undefined for negative values, and the shift below needs a value from 0 to
        // 255, so a plain char will not do. A space (0x20) becomes "%20"; '?', '#' and '%' are
        // escaped too, so that curl does not read them as marks of the URL.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c) != nullptr) {
            url += c;
        } else {
            url += '%';
            url += HEX[byte >> 4];
            url += HEX[byte & 0x0F];
        }
    }
    return url;
}

// Tells the header blocks that curl goes past by itself, as CURLOPT_FOLLOWLOCATION makes it do,
// from the one that is the answer. A 302 with a Location is passed over; a 302 without one, or a
// 304, is reported to the caller.
bool isFollowedRedirect(int32 status, const std::vector<std::pair<std::string, std::string>>& headers) {
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirect && findHeader(headers, "Location") != nullptr;
}

// The result is -1 when the length is unknown. Chunked encoding comes first, because a
// Content-Length beside it does not tell the body's size.
int64 announcedLength(const std::vector<std::pair<std::string, std::string>>& headers) {
    const std::string* const encoding = findHeader(headers, "Transfer-Encoding");
    if (encoding != nullptr && encoding->find("chunked") != std::string::npos) {
        return -1;
    }
    const std::string* const length = findHeader(headers, "Content-Length");
    // Only plain digits count, so "-1" or "12, 12" is an unknown length. At most 18 digits are
    // taken: the largest int64 has 19, so strtoll cannot overflow.
    if (length == nullptr || length->empty() ||
        length->find_first_not_of("0123456789") != std::string::npos || length->size() > 18) {
        return -1;
    }
    return std::strtoll(length->c_str(), nullptr, 10);
}

// The bundle of trusted authorities named by SSL_CERT_FILE, as OpenSSL's own tools take it; empty when unset.
std::string trustedAuthoritiesFile() {
    const char* const file = std::getenv(HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE);
    return file != nullptr ? file : "";
}

// Sets the options of one transfer and keeps the first that the library refused; the options after it are not
// set. A transfer with an option refused is not made: each one keeps it to the network's protocols, to verified
// certificates, to a bounded number of redirects, or to its own callbacks, and a libcurl older than the one the
// program was built against refuses the options it does not know.
class EasyOptions {
public:
    EasyOptions(const CurlFunctions& curl, CURL* easy) : curl(curl), easy(easy), refusal(CURLE_OK), refusedName(nullptr) {}

    // The value goes on to a variadic function with the type it has here, so callers must pass
    // exactly what libcurl reads for the option: 1L rather than 1, a curl_off_t for the LARGE
    // options.
    template <typename Value> void set(CURLoption option, const char* name, Value value) {
        if (refusal == CURLE_OK) {
            refusal = curl.easy_setopt(easy, option, value);
            if (refusal != CURLE_OK) {
                refusedName = name;
            }
        }
    }

    // True, with failure naming the option and the library's reason, when an option was refused.
    bool refused(HttpTransfer::Failure& failure) const {
        if (refusal == CURLE_OK) {
            return false;
        }
        failure.code = refusal;
        failure.message = std::string("The transfer was not made: the transfer library refused its setting ") +
                          refusedName + " (" + curl.easy_strerror(refusal) + ")";
        return true;
    }

private:
    const CurlFunctions& curl;
    CURL* const easy;
    CURLcode refusal;
    const char* refusedName;
};

} // namespace

// curl does not copy headerList or errorBuffer, so both must outlive the easy handle's use.
// easyInMulti speaks only of this struct's multi handle; the one that performBlocking() makes is
// never recorded here.
struct CurlHttpTransfer::Handles {
    Handles() : multi(nullptr), easy(nullptr), headerList(nullptr), easyInMulti(false) { errorBuffer[0] = '\0'; }

    CURLM* multi;
    CURL* easy;
    curl_slist* headerList;
    bool easyInMulti;
    char errorBuffer[CURL_ERROR_SIZE];
};

// The bytes kept are those of block from start up to end; those before start have been consumed.
CurlHttpTransfer::HeldBody::HeldBody() : start(0), end(0) {
}

// Moves the kept bytes to the front and gives back the memory behind them: with start 300 and end
// 1000, 700 bytes move and end becomes 700. Callers must first check that nobody shares the body,
// because the bytes move under any reader. The charge is then stated again as the whole amount
// held.
void CurlHttpTransfer::HeldBody::compact() {
    if (start > 0) {
        std::memmove(block.data(), block.data() + start, size());
        end -= start;
        start = 0;
    }
    block.shrink(end);
    charge.take(static_cast<int64>(block.getHeld()));
}

CurlHttpTransfer::Response::Response() : received(false), http(false), status(0), expectedLength(-1) {
}

// A null library is allowed: loadCurl() fills it in at the first transfer, so making this object
// does not load libcurl.
CurlHttpTransfer::CurlHttpTransfer(MainLoop& loop, int64 largestBodyInMemory, const CurlFunctions* library)
    : loop(loop), largestBodyInMemory(largestBodyInMemory), curl(library), handles(new Handles), observer(nullptr),
      generation(0), running(false), kicked(false), registered(false), synchronous(false), credentialsOffered(false),
      receivedThisPass(0), paused(false), timerDeadline(-1), readingHeaders(false),
      body(std::make_shared<HeldBody>()), bodyKept(false), responseFileBytes(0) {
}

CurlHttpTransfer::~CurlHttpTransfer() {
    // Must come first: it takes the easy handle out of the multi handle that is destroyed next,
    // and takes this source off the loop.
    cancel();
    if (handles->multi != nullptr) {
        curl->multi_cleanup(handles->multi);
    }
}

// Failures of the set-up are not returned. They are queued as a FAILED event, so the observer
// hears of them from the loop through kick(), never from inside this call.
void CurlHttpTransfer::start(const Request& request, Observer* transferObserver) {
    clear();
    observer = transferObserver;
    ++generation;
    running = true;
    Failure failure;
    if (!makeMultiHandle(failure) || !setUp(request, failure)) {
        queue(Event::FAILED, std::string(), failure);
    } else {
        const CURLMcode added = curl->multi_add_handle(handles->multi, handles->easy);
        if (added != CURLM_OK) {
            failure.code = CURLE_FAILED_INIT;
            failure.message = curl->multi_strerror(added);
            queue(Event::FAILED, std::string(), failure);
        } else {
            handles->easyInMulti = true;
        }
    }
    if (!registered) {
        loop.addSource(this);
        registered = true;
    }
    // Posted, not run here: whatever the caller posted before starting (its load start) comes first.
    const std::weak_ptr<CurlHttpTransfer> weakThis = weak_from_this();
    // The posted work holds only a weak reference, so it does not keep an abandoned transfer
    // alive, and it carries the generation so that kick() ignores it if the transfer was cancelled
    // or restarted meanwhile.
    const uint64 startedGeneration = generation;
    loop.post([weakThis, startedGeneration]() {
        const std::shared_ptr<CurlHttpTransfer> transfer = weakThis.lock();
        if (transfer) {
            transfer->kick(startedGeneration);
        }
    });
}

// Blocks until the transfer ends or the program is asked to end. While synchronous is set,
// bodyBlock() keeps the bytes itself and queue() drops every event, so no observer is involved.
bool CurlHttpTransfer::perform(const Request& request, Failure& failure) {
    clear();
    if (!setUp(request, failure)) {
        return false;
    }
    const MainLoop::Activity activity(loop, "a synchronous request to " + requestShownAs(request.url));
    synchronous = true;
    synchronousRefusal.clear();
    bool stopped = false;
    const int result = performBlocking(stopped);
    synchronous = false;
    const bool succeeded = result == CURLE_OK && !stopped;
    if (succeeded) {
        // A transfer that brought neither HTTP headers nor a body, such as one of an empty file,
        // has recorded no response yet.
        if (!response.received) {
            receiveResponseWithoutHeaders();
        }
        // Set here as well because an empty body never reaches keepBody(); hasBody() is then true
        // after every success.
        bodyKept = true;
    } else if (stopped) {
        failure = Failure();
        failure.code = CURLE_ABORTED_BY_CALLBACK;
        failure.message = ENDING_MESSAGE;
    } else {
        failure = failureOf(result);
        // A block refused by keepBody() ends the transfer with curl's general write error; the
        // recorded reason says more and replaces it.
        if (!synchronousRefusal.empty()) {
            failure.message = synchronousRefusal;
        }
    }
    // Comes last, because receiveResponseWithoutHeaders() above still asks the easy handle for the
    // length.
    releaseEasyHandle();
    return succeeded;
}

// Returns a CURLcode, with stopped set when the loop was asked to end first. The result means
// nothing to the caller once stopped is true.
int CurlHttpTransfer::performBlocking(bool& stopped) {
    // A multi handle of its own, whose waits also watch the program's end: a server that never answers must not
    // hold the main thread past the end of the program.
    CURLM* const multi = curl->multi_init();
    if (multi == nullptr) {
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    if (curl->multi_add_handle(multi, handles->easy) != CURLM_OK) {
        curl->multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    for (;;) {
        if (loop.isEndRequested()) {
            stopped = true;
            break;
        }
        // Counts the transfers curl still has going, and hides the member of the same name.
        int running = 0;
        if (curl->multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // Read before running is tested below, since the pass that brings the count to 0 also
        // leaves the message with the result.
        while (CURLMsg* const message = curl->multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
            }
        }
        if (running == 0) {
            break;
        }
        // Passed to multi_poll beside curl's own sockets, so that a request to end wakes the wait
        // at once instead of after up to 1000 ms. Neither ready nor revents is looked at: the next
        // turn asks the loop itself.
        curl_waitfd end;
        end.fd = loop.getEndRequestDescriptor();
        end.events = CURL_WAIT_POLLIN;
        end.revents = 0;
        int ready = 0;
        curl->multi_poll(multi, &end, 1, SYNCHRONOUS_WAIT_MILLISECONDS, &ready);
    }
    // easyInMulti is false here, so releaseEasyHandle() will not do this removal; it has to happen
    // before the local multi handle goes.
    curl->multi_remove_handle(multi, handles->easy);
    curl->multi_cleanup(multi);
    return result;
}

// Ends the transfer without a report to the observer. The response, its headers and the body kept
// so far stay readable until clear(). Unlike finishRunning() alone, it also closes the response
// file.
void CurlHttpTransfer::cancel() {
    finishRunning();
    responseFile.close();
}

void CurlHttpTransfer::clear() {
    cancel();
    response = Response();
    incoming = Response();
    readingHeaders = false;
    credentialsOffered = false;
    // A new object instead of emptying the old one: whoever got bytes from shareBody() goes on
    // reading them.
    body = std::make_shared<HeldBody>();
    bodyKept = false;
}

bool CurlHttpTransfer::isRunning() const {
    return running;
}

bool CurlHttpTransfer::hasResponse() const {
    return response.received;
}

bool CurlHttpTransfer::isHTTPResponse() const {
    return response.received && response.http;
}

int32 CurlHttpTransfer::getStatusCode() const {
    return isHTTPResponse() ? response.status : 0;
}

int64 CurlHttpTransfer::getExpectedLength() const {
    return response.expectedLength;
}

const std::vector<std::pair<std::string, std::string>>& CurlHttpTransfer::getHeaders() const {
    return response.headers;
}

// Walks the parameters after the first ';' and returns the first charset, without its quotes;
// empty when there is none. For "text/html; charset=x; a=b" start is 9 and end is 20, so the 10
// characters from 10 on are taken and trimmed to "charset=x".
std::string CurlHttpTransfer::getCharset() const {
    const std::string* const contentType = findHeader(response.headers, "Content-Type");
    if (contentType == nullptr) {
        return std::string();
    }
    std::string::size_type start = contentType->find(';');
    while (start != std::string::npos) {
        const std::string::size_type end = contentType->find(';', start + 1);
        const std::string parameter = trim(contentType->substr(start + 1, end == std::string::npos ? end : end - start - 1));
        if (startsWithIgnoringCase(parameter, "charset=")) {
            // 8 is the length of "charset=".
            std::string value = trim(parameter.substr(8));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
        start = end;
    }
    return std::string();
}

// Has to be called after start(), whose clear() closes any open file. While the file is open,
// keepBody() writes to it instead of to memory.
bool CurlHttpTransfer::openResponseFile(const std::string& path, std::string& error) {
    responseFileBytes = 0;
    return responseFile.create(path, error);
}

void CurlHttpTransfer::closeResponseFile() {
    responseFile.close();
}

// Stores one block in the open file or in memory; false, with the reason in error, when it is
// refused. An announced length above the bound is refused at the first block, before anything is
// stored.
bool CurlHttpTransfer::keepBody(const uint8* bytes, size_t length, std::string& error) {
    const int64 expected = response.expectedLength;
    if (responseFile.isOpen()) {
        // The same bound as in memory: a body that never ends must not fill the disk either.
        if (expected > largestBodyInMemory || responseFileBytes > largestBodyInMemory - static_cast<int64>(length)) {
            error = "The response is larger than the " + std::to_string(largestBodyInMemory) +
                    " bytes a request writes to its file";
            return false;
        }
        responseFileBytes += static_cast<int64>(length);
        return responseFile.write(bytes, length, error);
    }
    // Only bytes not yet consumed count here, so a body of unknown length that is consumed as it
    // arrives may pass the bound in total. In the file branch every byte written counts.
    if (expected > largestBodyInMemory ||
        static_cast<int64>(body->size()) > largestBodyInMemory - static_cast<int64>(length)) {
        error = "The response is larger than the " + std::to_string(largestBodyInMemory) +
                " bytes a request keeps in memory";
        return false;
    }
    if (!makeRoomInBody(length, error)) {
        return false;
    }
    // memcpy must not be given a null pointer even for no bytes, and an empty block may come with
    // one.
    if (length > 0) {
        std::memcpy(body->block.data() + body->end, bytes, length);
        body->end += length;
    }
    // An empty block marks the body as kept too.
    bodyKept = true;
    return true;
}

// Makes sure that more bytes can be copied to body->end. It tries, in order: the memory already
// held, compacting, growing the block, and a second block when readers pin the first. It may
// therefore move the bytes or replace body, and callers must look both up again afterwards.
bool CurlHttpTransfer::makeRoomInBody(size_t more, std::string& error) {
    const auto noMemory = [this, more, &error]() {
        error = "There is not enough memory for the response (" + std::to_string(body->size() + more) + " bytes)";
        return false;
    };
    const bool shared = body.use_count() > 1;
    if (!shared && body->end + more > body->block.getReserved()) {
        // Bytes consumed at the front give their room first.
        body->compact();
    }
    // An announced length is given its memory at once: a body that would pass the sum fails at its first block.
    const int64 expected = response.expectedLength;
    // Counted from the front of the block, so consumed bytes still in place are included. If
    // 1,000,000 bytes are announced and the first block brings 16,384, wanted is 1,000,000, and
    // later blocks return at the test below.
    const size_t wanted = std::max(body->end + more, !bodyKept && expected > 0 ? static_cast<size_t>(expected) : 0);
    if (wanted <= body->block.getHeld()) {
        return true;
    }
    // Charged before the memory is taken.
    if (!body->charge.take(static_cast<int64>(GrowingBlock::heldFor(wanted)))) {
        error = "The responses kept in memory would pass " + std::to_string(BodyMemory::largestSum()) +
                " bytes, the most that all requests may hold together";
        return false;
    }
    if (enlargeBody(wanted) && body->block.grow(wanted)) {
        return true;
    }
    // The growth failed, so the charge goes back to what the block really holds.
    body->charge.take(static_cast<int64>(body->block.getHeld()));
    // A second block helps only if readers kept this one from getting more addresses. If it had
    // the addresses, or nobody shared it, memory itself was refused.
    if (!shared || wanted <= body->block.getReserved()) {
        return noMemory();
    }
    // shareBody's holders keep the block where it is: the rest goes on in a block of its own.
    const size_t size = body->size();
    std::shared_ptr<HeldBody> rest = std::make_shared<HeldBody>();
    // As large as the old block, or twice the rest when the rest filled it: a stream consumed as it arrives does
    // not double its addresses at each block.
    const size_t largest = reservationFor(size + more, std::max(size, body->block.getReserved() / 2));
    if (!rest->block.reserve(largest) && !rest->block.reserve(size + more)) {
        return noMemory();
    }
    // From here body is the new block and rest the old one. The call below goes no deeper: the new
    // block is unshared and already has addresses for size + more. If it fails, the second swap
    // restores the old body untouched.
    std::swap(body, rest);
    if (!makeRoomInBody(size + more, error)) {
        std::swap(body, rest);
        return false;
    }
    // The old block stays with its readers and goes when the last of them lets go.
    std::memcpy(body->block.data(), rest->block.data() + rest->start, size);
    body->end = size;
    return true;
}

// Obtains addresses only; the memory behind them comes from the grow() that follows in
// makeRoomInBody().
bool CurlHttpTransfer::enlargeBody(size_t wanted) {
    if (wanted <= body->block.getReserved()) {
        return true;
    }
    // A shared block stays where its readers see it.
    if (body.use_count() > 1) {
        return false;
    }
    // Where the system refuses the planned addresses, those of the body's next block still load what fits.
    return body->block.enlarge(reservationFor(wanted, body->block.getReserved())) || body->block.enlarge(wanted);
}

// Plans twice the earlier reservation or the announced length, whichever is larger, cut to what a
// body may reach, but never less than wanted. With 100 KB wanted, 64 KB reserved before and no
// announced length, the plan is 128 KB; with 1 MB announced it is 1 MB.
size_t CurlHttpTransfer::reservationFor(size_t wanted, size_t reservedBefore) const {
    const int64 expected = response.expectedLength;
    const int64 reach = std::min(largestBodyInMemory, BodyMemory::largestSum());
    const int64 planned = std::min(std::max(2 * static_cast<int64>(reservedBefore), expected), reach);
    return std::max(wanted, static_cast<size_t>(std::max<int64>(planned, 0)));
}

bool CurlHttpTransfer::hasBody() const {
    return bodyKept;
}

// The pointer aims at the first unread byte but owns the whole HeldBody. While it lives,
// use_count() is above 1, which keeps compact() and enlargeBody() from moving the bytes. An empty
// body gives a default BodyBytes and pins nothing.
HttpTransfer::BodyBytes CurlHttpTransfer::shareBody() const {
    BodyBytes shared;
    if (body->size() > 0) {
        shared.start = std::shared_ptr<const uint8>(body, body->block.data() + body->start);
        shared.length = body->size();
    }
    return shared;
}

void CurlHttpTransfer::consumeBody(size_t length) {
    if (length >= body->size()) {
        // All of it: a new empty body, whoever shares the old one.
        body = std::make_shared<HeldBody>();
        return;
    }
    // With readers around, only the mark moves; the room in front is won back by a later
    // compact(), once the body is unshared.
    body->start += length;
    if (body.use_count() == 1) {
        body->compact();
    }
}

bool CurlHttpTransfer::saveBody(const std::string& path, std::string& error) {
    ResponseFile file;
    if (!file.create(path, error) || !file.write(body->block.data() + body->start, body->size(), error)) {
        return false;
    }
    // Checked because an error of writing may show only when the file is closed.
    if (!file.close()) {
        error = "Cannot close the file '" + path + "'";
        return false;
    }
    return true;
}

// Adds the sockets to watch and returns the nanoseconds until this source needs a turn: -1 for no
// limit, 0 for at once. Before kick() it asks for nothing, so curl is not driven ahead of work
// posted earlier.
int64 CurlHttpTransfer::prepare(std::vector<pollfd>& fds) {
    if (!running || !kicked) {
        return -1;
    }
    if (paused) {
        return 0; // the rest of the response is waiting: the next pass takes its share at once
    }
    for (const auto& socket : sockets) {
        // Sockets that curl currently wants nothing from are recorded with 0 and left out.
        if (socket.second != 0) {
            fds.push_back({socket.first, socket.second, 0});
        }
    }
    if (timerDeadline < 0) {
        return -1;
    }
    // A deadline already past gives 0; a negative result would read as no deadline.
    return std::max<int64>(0, timerDeadline - Clock::systemMonotonicNanoseconds());
}

void CurlHttpTransfer::dispatch(const std::vector<pollfd>& fds) {
    if (!running || !kicked) {
        return;
    }
    // An observer may drop the last outside reference during deliverEvents(); this one keeps the
    // object alive until the return.
    const std::shared_ptr<CurlHttpTransfer> keep = shared_from_this();
    // Reset before resume(), because resuming may deliver body blocks at once and they count
    // towards this pass.
    receivedThisPass = 0;
    resume();
    int stillRunning = 0;
    for (const pollfd& fd : fds) {
        if (fd.revents == 0) {
            continue;
        }
        int mask = 0;
        // A hang-up is passed on as readable, so that curl reads what is left and finds the end
        // itself.
        if ((fd.revents & (POLLIN | POLLHUP)) != 0) {
            mask |= CURL_CSELECT_IN;
        }
        if ((fd.revents & POLLOUT) != 0) {
            mask |= CURL_CSELECT_OUT;
        }
        if ((fd.revents & (POLLERR | POLLNVAL)) != 0) {
            mask |= CURL_CSELECT_ERR;
        }
        curl->multi_socket_action(handles->multi, fd.fd, mask, &stillRunning);
    }
    if (timerDeadline >= 0 && Clock::systemMonotonicNanoseconds() >= timerDeadline) {
        // Cleared before the call, since curl may set its next timer from inside it; clearing
        // afterwards would lose that one.
        timerDeadline = -1;
        curl->multi_socket_action(handles->multi, CURL_SOCKET_TIMEOUT, 0, &stillRunning);
    }
    // Events are delivered only now that curl has returned: an observer may cancel or restart,
    // which removes the easy handle, and curl does not allow that from within its callbacks.
    collectFinishedTransfers();
    deliverEvents();
}

bool CurlHttpTransfer::loadCurl(Failure& failure) {
    if (curl == nullptr) {
        std::string error;
        curl = CurlFunctions::get(error);
        if (curl == nullptr) {
            failure.code = CURLE_FAILED_INIT;
            failure.message = error;
            return false;
        }
    }
    return true;
}

// The multi handle is made once and kept until the destructor, so later transfers can reuse its
// open connections. It holds this object's address as callback data.
bool CurlHttpTransfer::makeMultiHandle(Failure& failure) {
    if (!loadCurl(failure)) {
        return false;
    }
    if (handles->multi == nullptr) {
        handles->multi = curl->multi_init();
        if (handles->multi == nullptr) {
            failure.code = CURLE_FAILED_INIT;
            failure.message = "The transfer library could not start a transfer";
            return false;
        }
        curl->multi_setopt(handles->multi, CURLMOPT_SOCKETFUNCTION, &CurlHttpTransfer::onSocket);
        curl->multi_setopt(handles->multi, CURLMOPT_SOCKETDATA, this);
        curl->multi_setopt(handles->multi, CURLMOPT_TIMERFUNCTION, &CurlHttpTransfer::onTimer);
        curl->multi_setopt(handles->multi, CURLMOPT_TIMERDATA, this);
    }
    return true;
}

// On success handles->easy is ready but belongs to no multi handle yet; the caller adds it. On
// failure no easy handle is left behind.
bool CurlHttpTransfer::setUp(const Request& request, Failure& failure) {
    releaseEasyHandle();
    response = Response();
    incoming = Response();
    readingHeaders = false;
    credentialsOffered = false;
    // Tested before loadCurl(), so a request refused beforehand does not load libcurl.
    if (!request.refusal.empty()) {
        failure.code = CURLE_FILE_COULDNT_READ_FILE;
        failure.message = request.refusal;
        return false;
    }
    if (!loadCurl(failure)) {
        return false;
    }
    CURL* const easy = curl->easy_init();
    if (easy == nullptr) {
        failure.code = CURLE_FAILED_INIT;
        failure.message = "The transfer library could not start a transfer";
        return false;
    }
    handles->easy = easy;
    handles->errorBuffer[0] = '\0';
    std::string url = request.url;
    if (request.isPath) {
        // Kept for the whole transfer, because curl opens the path only once the transfer runs;
        // releaseEasyHandle() lets it go.
        file = request.file;
        url = fileURLForPath(file ? file->getReopeningPath() : request.url);
    }
    EasyOptions options(*curl, easy);
    // curl copies string options, so the local url may end with this method. The error buffer, the
    // callback data and the header list are not copied.
    options.set(CURLOPT_URL, "CURLOPT_URL", url.c_str());
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    options.set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
    options.set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", handles->errorBuffer);
    // A URL reaches the network only: a "file:" URL would read whatever file it names, past the checks that
    // the caller made of its local paths.
    options.set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", request.isPath ? "file" : "http,https,ftp");
    // A server may send the request on to another server, never into the local files.
    options.set(CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", "http,https,ftp");
    options.set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 1L);
    options.set(CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", MAXIMUM_REDIRECTS);
    // Certificates are always verified, the peer's chain and the host's name, whatever the library's defaults.
    options.set(CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", 1L);
    // 2 asks that the certificate really names the host.
    options.set(CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", 2L);
    const std::string authorities = trustedAuthoritiesFile();
    if (!authorities.empty()) {
        options.set(CURLOPT_CAINFO, "CURLOPT_CAINFO", authorities.c_str());
    }
    options.set(CURLOPT_HEADERFUNCTION, "CURLOPT_HEADERFUNCTION", &CurlHttpTransfer::onHeader);
    options.set(CURLOPT_HEADERDATA, "CURLOPT_HEADERDATA", this);
    options.set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", &CurlHttpTransfer::onBody);
    options.set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", this);

    // HEAD comes first, so a body given with it is not sent.
    if (request.method == "HEAD") {
        options.set(CURLOPT_NOBODY, "CURLOPT_NOBODY", 1L);
    } else if (request.hasBody) {
        // The size must be set before the data: curl then copies exactly that many bytes, whereas
        // without it the copy would stop at the first zero byte.
        options.set(CURLOPT_POSTFIELDSIZE_LARGE, "CURLOPT_POSTFIELDSIZE_LARGE",
                    static_cast<curl_off_t>(request.body.size()));
        options.set(CURLOPT_COPYPOSTFIELDS, "CURLOPT_COPYPOSTFIELDS", request.body.data());
        // Setting post fields makes the request a POST, so another method such as PUT has to
        // replace the name.
        if (request.method != "POST") {
            options.set(CURLOPT_CUSTOMREQUEST, "CURLOPT_CUSTOMREQUEST", request.method.c_str());
        }
    } else if (request.method == "GET") {
        options.set(CURLOPT_HTTPGET, "CURLOPT_HTTPGET", 1L);
    } else if (request.method == "POST") {
        // An explicit size of 0 makes this a POST with an empty body.
        options.set(CURLOPT_POSTFIELDSIZE_LARGE, "CURLOPT_POSTFIELDSIZE_LARGE", static_cast<curl_off_t>(0));
        options.set(CURLOPT_COPYPOSTFIELDS, "CURLOPT_COPYPOSTFIELDS", "");
    } else {
        options.set(CURLOPT_CUSTOMREQUEST, "CURLOPT_CUSTOMREQUEST", request.method.c_str());
    }

    // A caller's own Expect header is left as given; the removal below is added only without one.
    bool expectGiven = false;
    for (const auto& header : request.headers) {
        expectGiven = expectGiven || equalsIgnoringCase(header.first, "Expect");
        // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
        const std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
        // slist_append copies the line and returns the head of the list, so the result has to be
        // stored each time.
        handles->headerList = curl->slist_append(handles->headerList, line.c_str());
    }
    if (!expectGiven) {
        // No "100-continue" round trip before a body: the server's answer comes at once.
        handles->headerList = curl->slist_append(handles->headerList, "Expect:");
    }
    options.set(CURLOPT_HTTPHEADER, "CURLOPT_HTTPHEADER", handles->headerList);

    // Without this option curl sets no limit on the whole transfer.
    if (request.timeoutMilliseconds > 0) {
        options.set(CURLOPT_TIMEOUT_MS, "CURLOPT_TIMEOUT_MS", static_cast<long>(request.timeoutMilliseconds));
    }
    if (!request.user.empty() && !request.password.empty()) {
        options.set(CURLOPT_HTTPAUTH, "CURLOPT_HTTPAUTH", static_cast<long>(CURLAUTH_BASIC));
        options.set(CURLOPT_USERNAME, "CURLOPT_USERNAME", request.user.c_str());
        options.set(CURLOPT_PASSWORD, "CURLOPT_PASSWORD", request.password.c_str());
        // Makes deliverEvents() treat a 401 as a refusal of these credentials.
        credentialsOffered = true;
    }
    // One test at the end is enough: after the first refusal EasyOptions sets nothing more and
    // remembers which option it was.
    if (options.refused(failure)) {
        releaseEasyHandle();
        return false;
    }
    return true;
}

// The order matters: the easy handle leaves its multi handle before it is cleaned up, and the
// header list it points to is freed after it. Each pointer is cleared, so calling this again does
// nothing.
void CurlHttpTransfer::releaseEasyHandle() {
    if (handles->easy != nullptr) {
        if (handles->easyInMulti) {
            curl->multi_remove_handle(handles->multi, handles->easy);
            handles->easyInMulti = false;
        }
        curl->easy_cleanup(handles->easy);
        handles->easy = nullptr;
    }
    if (handles->headerList != nullptr) {
        curl->slist_free_all(handles->headerList);
        handles->headerList = nullptr;
    }
    file.reset();
}

// Runs from the loop as the first step of a started transfer; until it sets kicked, prepare() and
// dispatch() do nothing.
void CurlHttpTransfer::kick(uint64 startedGeneration) {
    if (startedGeneration != generation || !running) {
        return;
    }
    const std::shared_ptr<CurlHttpTransfer> keep = shared_from_this();
    kicked = true;
    // False when the set-up failed; then only the queued FAILED event is delivered. Otherwise the
    // timeout action makes curl begin.
    if (handles->easyInMulti) {
        int stillRunning = 0;
        curl->multi_socket_action(handles->multi, CURL_SOCKET_TIMEOUT, 0, &stillRunning);
        collectFinishedTransfers();
    }
    deliverEvents();
}

void CurlHttpTransfer::collectFinishedTransfers() {
    if (handles->multi == nullptr) {
        return; // nothing was started: curl could not be loaded or made no multi handle
    }
    int left = 0;
    while (CURLMsg* const message = curl->multi_info_read(handles->multi, &left)) {
        // Results of anything but the current easy handle are passed over.
        if (message->msg != CURLMSG_DONE || message->easy_handle != handles->easy) {
            continue;
        }
        const CURLcode result = message->data.result;
        if (result == CURLE_OK) {
            // Gives the observer a response before the end even when neither headers nor body
            // arrived, as with an empty file.
            if (!response.received) {
                receiveResponseWithoutHeaders();
            }
            queue(Event::FINISHED);
        } else {
            queue(Event::FAILED, std::string(), failureOf(result));
        }
    }
}

void CurlHttpTransfer::deliverEvents() {
    const std::shared_ptr<CurlHttpTransfer> keep = shared_from_this();
    const uint64 delivering = generation;
    // Each report may cancel or restart this transfer: the generation then moves on and the rest is dropped.
    while (generation == delivering && observer != nullptr && !events.empty()) {
        // Taken out of the queue before the report, because the observer may cancel and so clear
        // the queue.
        const Event event = std::move(events.front());
        events.pop_front();
        // cancel() and finishRunning() set observer to null, yet the report below still has to be
        // made.
        Observer* const target = observer;
        switch (event.type) {
        case Event::RESPONSE:
            // The 401 is not shown as a response: the transfer is cancelled, which drops its body
            // and its end, and this report is the last one.
            if (credentialsOffered && response.http && response.status == 401) {
                cancel();
                target->transferRefusedCredentials();
            } else {
                target->transferReceivedResponse();
            }
            break;
        case Event::DATA:
            target->transferReceivedData(reinterpret_cast<const uint8*>(event.data.data()), event.data.size());
            break;
        case Event::FINISHED:
            // Comes before the report, so the observer finds the transfer ended and may start
            // another from inside the call. The changed generation then ends the loop.
            finishRunning();
            target->transferFinished();
            break;
        case Event::FAILED:
            finishRunning();
            target->transferFailed(event.failure);
            break;
        }
    }
}

void CurlHttpTransfer::finishRunning() {
    // Whatever was queued or posted for the transfer that ends is dropped with its generation.
    ++generation;
    running = false;
    kicked = false;
    paused = false;
    observer = nullptr;
    events.clear();
    // Before the two clearings below, since removing the easy handle can make curl call onSocket()
    // and onTimer() once more.
    releaseEasyHandle();
    sockets.clear();
    timerDeadline = -1;
    if (registered) {
        loop.removeSource(this);
        registered = false;
    }
}

// Receives one header line per call. Lines gather in incoming, and only the block that is the
// final answer becomes response, so callers never see the headers of an interim answer or a
// followed redirect.
void CurlHttpTransfer::headerLine(const char* text, size_t length) {
    std::string line(text, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // Each status line opens a new block and discards the one before.
    if (line.compare(0, 5, "HTTP/") == 0) {
        incoming = Response();
        incoming.http = true;
        const std::string::size_type space = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the space is at 8; atoi reads from 9 and stops after 404.
        incoming.status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
        readingHeaders = true;
        return;
    }
    // Skips lines outside a block: trailers after a body, and header lines of transfers that have
    // no HTTP status line.
    if (!readingHeaders) {
        return;
    }
    if (line.empty()) {
        readingHeaders = false;
        const bool interim = incoming.status < 200;
        if (interim || isFollowedRedirect(incoming.status, incoming.headers)) {
            return;
        }
        response = incoming;
        response.received = true;
        response.expectedLength = announcedLength(response.headers);
        queue(Event::RESPONSE);
        return;
    }
    // A line that begins with a blank continues the value of the header before it, joined by one
    // space.
    if ((line[0] == ' ' || line[0] == '\t') && !incoming.headers.empty()) {
        incoming.headers.back().second += " " + trim(line);
        return;
    }
    const std::string::size_type colon = line.find(':');
    if (colon != std::string::npos) {
        incoming.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
}

// The result tells curl how much was taken; anything but length or the pause value ends the
// transfer.
size_t CurlHttpTransfer::bodyBlock(const char* bytes, size_t length) {
    if (synchronous) {
        if (!response.received) {
            receiveResponseWithoutHeaders();
        }
        // Taken as an asynchronous observer would keep it; a refused block stops the transfer with the reason.
        return keepBody(reinterpret_cast<const uint8*>(bytes), length, synchronousRefusal) ? length : 0;
    }
    // Tested before the block is counted, so a pass may exceed the share by part of its last
    // block. On a pause curl keeps this block and hands it over again after resume(), so it must
    // be neither counted nor queued here.
    if (receivedThisPass >= RECEIVED_PER_PASS) {
        paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!response.received) {
        receiveResponseWithoutHeaders();
    }
    receivedThisPass += static_cast<int64>(length);
    queue(Event::DATA, std::string(bytes, length));
    return length;
}

void CurlHttpTransfer::resume() {
    if (!paused || handles->easy == nullptr) {
        return;
    }
    // Cleared before the call, since bodyBlock() may set it again from inside.
    paused = false;
    // Hands the kept block over at once (it may pause again) and asks for a prompt timer to read on.
    curl->easy_pause(handles->easy, CURLPAUSE_CONT);
}

// Stands in for the header block where there is none, as with files and FTP: http stays false, and
// the expected length stays -1 unless curl knows it. On the asynchronous path it is queued ahead
// of the first data.
void CurlHttpTransfer::receiveResponseWithoutHeaders() {
    response = Response();
    response.received = true;
    curl_off_t length = -1;
    if (handles->easy != nullptr &&
        curl->easy_getinfo(handles->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
        response.expectedLength = length;
    }
    queue(Event::RESPONSE);
}

void CurlHttpTransfer::queue(Event::Type type, const std::string& data, const Failure& failure) {
    if (synchronous) {
        return;
    }
    Event event;
    event.type = type;
    // Copied, because curl's buffer is valid only during the callback while the event is delivered
    // later.
    event.data = data;
    event.failure = failure;
    events.push_back(std::move(event));
}

HttpTransfer::Failure CurlHttpTransfer::failureOf(int code) const {
    Failure failure;
    failure.code = code;
    // curl's own text about this transfer, when it wrote one, says more than the general text for
    // the code.
    failure.message = handles->errorBuffer[0] != '\0' ? std::string(handles->errorBuffer)
                                                      : std::string(curl->easy_strerror(static_cast<CURLcode>(code)));
    failure.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    return failure;
}

size_t CurlHttpTransfer::onHeader(char* buffer, size_t size, size_t count, void* self) {
    static_cast<CurlHttpTransfer*>(self)->headerLine(buffer, size * count);
    // Any other count would make curl end the transfer.
    return size * count;
}

size_t CurlHttpTransfer::onBody(char* buffer, size_t size, size_t count, void* self) {
    return static_cast<CurlHttpTransfer*>(self)->bodyBlock(buffer, size * count);
}

int CurlHttpTransfer::onSocket(void*, int socket, int what, void* self, void*) {
    CurlHttpTransfer* const transfer = static_cast<CurlHttpTransfer*>(self);
    if (what == CURL_POLL_REMOVE) {
        transfer->sockets.erase(socket);
        return 0;
    }
    short events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) {
        events |= POLLIN;
    }
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) {
        events |= POLLOUT;
    }
    // Replaces what was recorded for the socket. When curl wants neither direction, 0 is stored
    // and prepare() skips the socket.
    transfer->sockets[socket] = events;
    return 0;
}

int CurlHttpTransfer::onTimer(void*, long milliseconds, void* self) {
    CurlHttpTransfer* const transfer = static_cast<CurlHttpTransfer*>(self);
    // A negative time removes the timer; 250 ms becomes now plus 250,000,000 ns. A time of 0 only
    // sets a deadline already reached, for dispatch() to act on, since curl must not be called
    // back from its own callback.
    transfer->timerDeadline =
        milliseconds < 0 ? -1 : Clock::systemMonotonicNanoseconds() + static_cast<int64>(milliseconds) * 1000000;
    return 0;
}

} // namespace platform
