#include "platform/HttpTransfer.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/CurlHttpTransfer.h"

namespace platform {

const char* const HttpTransfer::ACCEPT_ANY_CERTIFICATE_VARIABLE = "PEVRIXJS_TEST_ACCEPT_ANY_CERTIFICATE";

HttpTransfer::Request::Request() : isPath(false), hasBody(false), timeoutMilliseconds(0) {
}

HttpTransfer::Failure::Failure() : code(0), timedOut(false) {
}

HttpTransfer::Observer::~Observer() = default;

HttpTransfer::~HttpTransfer() = default;

std::shared_ptr<HttpTransfer> HttpTransfer::create(MainLoop& loop) {
    initializeLibrary();
    return std::make_shared<CurlHttpTransfer>(loop);
}

void HttpTransfer::initializeLibrary() {
    // main calls this before any thread starts; the later calls from create only find it done.
    static std::once_flag once;
    std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace platform
