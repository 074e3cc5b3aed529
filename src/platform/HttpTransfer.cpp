/*
 * Gives transfers their shared constants, blank starting values and default body bound, and makes
 * the libcurl implementation behind the abstract class.
 */
#include "platform/HttpTransfer.h"

#include <cstdlib>

#include "platform/CurlHttpTransfer.h"

namespace platform {

const char* const HttpTransfer::TRUSTED_AUTHORITIES_VARIABLE = "SSL_CERT_FILE";
const char* const HttpTransfer::LARGEST_BODY_VARIABLE = "PEVRIXJS_TEST_LARGEST_BODY";
const char* const HttpTransfer::ENDING_MESSAGE = "The request was stopped: the program is ending";
// The values stand in the class; before C++17 these definitions give them the storage that binding
// one to a reference needs.
const int64 HttpTransfer::RECEIVED_PER_PASS;
const int64 HttpTransfer::LARGEST_BODY_IN_MEMORY;

// Being create's default argument, it reads the environment anew at each call that omits the
// bound.
int64 HttpTransfer::defaultLargestBody() {
    const char* const value = std::getenv(LARGEST_BODY_VARIABLE);
    // atoll gives 0 for text without a leading number: "4096" yields 4096, while "abc" or "-5"
    // leaves the full bound.
    const long long bytes = value != nullptr ? std::atoll(value) : 0;
    // It only ever lowers the bound: the program users run takes no more than LARGEST_BODY_IN_MEMORY, whatever the
    // environment says.
    return bytes > 0 && bytes < LARGEST_BODY_IN_MEMORY ? static_cast<int64>(bytes) : LARGEST_BODY_IN_MEMORY;
}

HttpTransfer::Request::Request() : isPath(false), hasBody(false), timeoutMilliseconds(0) {
}

HttpTransfer::BodyBytes::BodyBytes() : length(0) {
}

HttpTransfer::Failure::Failure() : code(0), timedOut(false) {
}

HttpTransfer::Observer::~Observer() = default;

HttpTransfer::~HttpTransfer() = default;

std::shared_ptr<HttpTransfer> HttpTransfer::create(MainLoop& loop, int64 largestBodyInMemory) {
    return std::make_shared<CurlHttpTransfer>(loop, largestBodyInMemory);
}

} // namespace platform
