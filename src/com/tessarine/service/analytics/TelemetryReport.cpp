/*
 * Builds a GET address piece by piece and hands it to the application's WebUtils. The constructor
 * takes the path, each add extends the query, and send puts the endpoint from the environment in
 * front. Sending leaves the report unchanged, and the endpoint is looked up anew each time.
 */
#include "com/tessarine/service/analytics/TelemetryReport.h"

#include <cstdlib>

#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/util/StringUtils.h"
#include "com/tessarine/core/util/WebUtils.h"

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

namespace {

const int32 TIMEOUT_MILLISECONDS = 10000;

// Takes an unsigned char so that bytes above 127 fall outside all the ranges and get encoded.
bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

const char* const TelemetryReport::ENDPOINT_VARIABLE = "PEVRIXJS_REPORT_URL";

TelemetryReport::TelemetryReport(const std::string& path) : pathAndQuery(path) {}

void TelemetryReport::add(const std::string& name, const std::string& value) {
    if (!empty) {
        pathAndQuery += '&';
    }
    empty = false;
    // Only the value is encoded, so the name must already be fit for a query. After the path
    // "/p?", adding a = "1 2" and b = "3" gives "/p?a=1%202&b=3".
    pathAndQuery += name + "=" + percentEncode(value);
}

std::string TelemetryReport::percentEncode(const std::string& value) {
    return core::util::StringUtils::percentEncode(value, isUnreserved);
}

void TelemetryReport::send() const {
    const char* const configured = std::getenv(ENDPOINT_VARIABLE);
    // A null pointer cannot initialise a std::string, so an unset variable becomes the empty
    // string and is treated like one set to nothing.
    std::string endpoint = configured != nullptr ? configured : "";
    if (endpoint.empty()) {
        // The default: nothing leaves the machine, not even a name look-up.
        QPLX_LOG_DEBUG("Telemetry report not sent (%s is not set): %s", std::string(ENDPOINT_VARIABLE), pathAndQuery);
        return;
    }
    // The path brings its own leading slash, so those ending the endpoint are dropped to avoid a
    // double one.
    while (!endpoint.empty() && endpoint.back() == '/') {
        endpoint.pop_back();
    }
    const std::string url = endpoint + pathAndQuery;
    QPLX_LOG_DEBUG("Sending telemetry report: %s", url);
    const core::net::SPXMLHttpRequest request = core::net::XMLHttpRequest::create();
    request->open("GET", url, true, "", "");
    request->setTimeout(TIMEOUT_MILLISECONDS);
    // Both callbacks are empty, so a request that fails later is not seen by the caller.
    core::framework::Application::getInstance()->getWebUtils()->readContentsOfURLAsync(
        request, core::util::WebUtils::RequestCallback(), core::util::WebUtils::RequestCallback());
}

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com
