#ifndef COM_TESSARINE_SERVICE_ANALYTICS_TELEMETRYREPORT_H
#define COM_TESSARINE_SERVICE_ANALYTICS_TELEMETRYREPORT_H

#include <string>

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

/*!
 @class TelemetryReport
 One report to the maker's telemetry endpoint: a GET of a fixed path and a
 query built in order, whose answer is ignored. The endpoint (scheme, host
 and port) is the environment's PEVRIXJS_REPORT_URL; without it the report
 is only logged at DEBUG level, and nothing reaches the network.
 Main thread only.
*/
class TelemetryReport {
public:
    /*! The environment variable that names the endpoint. */
    static const char* const ENDPOINT_VARIABLE;

    /*! A report to path, which ends with the character that opens the query ("?"). */
    explicit TelemetryReport(const std::string& path);

    /*! Appends name=value, preceded by "&" unless it is the first; the value is percent-encoded. */
    void add(const std::string& name, const std::string& value);

    /*! The path and the query. */
    const std::string& getPathAndQuery() const { return pathAndQuery; }

    /*!
     Sends the report: a new request opened with GET, asynchronous, a time-out
     of 10 s, handed to the application's WebUtils; or, without an endpoint,
     logs it. Failures of the request are not noticed.
    */
    void send() const;

    /*! value with every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) written as %XX. */
    static std::string percentEncode(const std::string& value);

private:
    std::string pathAndQuery;
    bool empty = true;
};

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com

#endif
