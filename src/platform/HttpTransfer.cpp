#include "platform/HttpTransfer.h"

#include "platform/CurlHttpTransfer.h"

namespace platform {

const char* const HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE = "SSL_CERT_FILE";
const char* const HttpTransfer::ENDING_MESSAGE = "The request was stopped: the program is ending";
const int64 HttpTransfer::RECEIVED_PER_PASS;
const int64 HttpTransfer::LARGEST_BODY_IN_MEMORY;

HttpTransfer::Request::Request() : isPath(false), hasBody(false), timeoutMilliseconds(0) {
}

HttpTransfer::Failure::Failure() : code(0), timedOut(false) {
}

HttpTransfer::Observer::~Observer() = default;

HttpTransfer::~HttpTransfer() = default;

std::shared_ptr<HttpTransfer> HttpTransfer::create(MainLoop& loop, int64 largestBodyInMemory) {
    return std::make_shared<CurlHttpTransfer>(loop, largestBodyInMemory);
}

} // namespace platform
