#include "ios/vantro/googleplaygames/GooglePlayGamesRequest.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/net/XMLHttpRequest.h"
#include "com/tessarine/core/net/XMLHttpRequestListener.h"
#include "com/tessarine/core/util/JSONUtils.h"
#include "vantro/googleplaygames/GooglePlayGamesURL.h"

namespace vantro {
namespace googleplaygames {

namespace {

using ::com::tessarine::core::SPDictionary;
using ::com::tessarine::core::SPError;
using ::com::tessarine::core::net::SPXMLHttpRequest;

// The answer as a dictionary; null for anything else.
SPDictionary parseAnswer(const std::string& text) {
    if (text.empty()) {
        return SPDictionary();
    }
    try {
        return std::dynamic_pointer_cast<::com::tessarine::core::Dictionary>(
            ::com::tessarine::core::util::JSONUtils::JSONToSPObject(text.c_str(), nullptr));
    } catch (const std::exception& failure) {
        QPLX_LOG_ERROR("Error parsing Google Play Games response: %s", failure.what());
        return SPDictionary();
    }
}

/*
 Hears one request to its end. The request holds it in its listener list and
 it holds nothing of the request, so both go when the request is released
 after its load end.
*/
class AnswerReader : public ::com::tessarine::core::net::XMLHttpRequestListener {
public:
    explicit AnswerReader(const GooglePlayGamesService::RequestCallback& callback)
        : callback(callback), finished(false) {}

    void onLoadStart(const SPXMLHttpRequest&) override {}
    void onProgress(const SPXMLHttpRequest&) override {}
    void onAbort(const SPXMLHttpRequest&) override {}
    void onError(const SPXMLHttpRequest&, const SPError&) override {}
    void onLoad(const SPXMLHttpRequest&) override {}
    void onTimeout(const SPXMLHttpRequest&, const SPError&) override {}
    void onReadyStateChange(const SPXMLHttpRequest&) override {}

    void onLoadEnd(const SPXMLHttpRequest& request) override {
        if (finished) {
            return;
        }
        finished = true;
        const SPDictionary result = parseAnswer(request->getResponseText(nullptr, true));
        SPError error = request->getError();
        const int32 status = request->getStatus();
        if (!error && !result && (status < 200 || status > 299)) {
            // A refusal without the API's own answer (a proxy's page, an outage) would otherwise pass for success.
            error = std::make_shared<::com::tessarine::core::Error>(
                status, "The Play Games web API answered HTTP " + std::to_string(status),
                ::com::tessarine::core::SPObject());
        }
        try {
            callback(result, error);
        } catch (const std::exception& failure) {
            QPLX_LOG_ERROR("A Google Play Games request's callback failed: %s", failure.what());
        }
    }

    // Answers once, with Error(0, message), for a request that never started.
    void fail(const std::string& message) {
        if (finished) {
            return;
        }
        finished = true;
        callback(SPDictionary(),
                 std::make_shared<::com::tessarine::core::Error>(0, message, ::com::tessarine::core::SPObject()));
    }

    ::com::tessarine::core::SPClass getClass() const override {
        return ::com::tessarine::core::net::XMLHttpRequestListener::classObject;
    }

private:
    const GooglePlayGamesService::RequestCallback callback;
    bool finished;
};

} // namespace

const char* const GooglePlayGamesRequest::ENDPOINT_VARIABLE = "PEVRIXJS_PLAYGAMES_URL";

std::string GooglePlayGamesRequest::url(const std::string& endpoint, const std::string& path,
                                        const SPDictionary& params) {
    std::string url = path;
    if (!path.empty() && path[0] == '/') {
        std::string host = endpoint;
        while (!host.empty() && host.back() == '/') {
            host.pop_back();
        }
        url = host + path;
    }
    const std::string query = GooglePlayGamesURL::query(params);
    return query.empty() ? url : url + "?" + query;
}

void GooglePlayGamesRequest::send(const std::string& path, const SPDictionary& params, const std::string& method,
                                  const ::com::tessarine::core::SPData& body, const SPDictionary& headers,
                                  const std::string& accessToken,
                                  const GooglePlayGamesService::RequestCallback& callback) {
    const char* const configured = std::getenv(ENDPOINT_VARIABLE);
    const std::string endpoint = configured != nullptr ? configured : "";
    if (endpoint.empty()) {
        // Nothing leaves the machine unless a test or a deployment names the API.
        QPLX_LOG_WARNING("Google Play Games request not sent: %s is not set", std::string(ENDPOINT_VARIABLE));
        if (callback) {
            callback(SPDictionary(), std::make_shared<::com::tessarine::core::Error>(
                                         0, std::string(ENDPOINT_VARIABLE) + " is not set: no request is sent",
                                         ::com::tessarine::core::SPObject()));
        }
        return;
    }
    const auto reader = std::make_shared<AnswerReader>(
        callback ? callback : GooglePlayGamesService::RequestCallback([](const SPDictionary&, const SPError&) {}));
    try {
        const SPXMLHttpRequest request = ::com::tessarine::core::net::XMLHttpRequest::create();
        request->open(method.empty() ? "GET" : method, url(endpoint, path, params), true, "", "");
        if (headers) {
            for (const auto& header : *headers) {
                request->setRequestHeader(header.first, header.second ? header.second->toString() : std::string());
            }
        }
        request->setRequestHeader("Authorization", "Bearer " + accessToken);
        request->addXMLHttpRequestListener(reader);
        request->send(body && body->getLength() > 0 ? body : ::com::tessarine::core::SPData());
    } catch (const std::exception& failure) {
        // A request that could not start never ends: its caller hears why now. Inside addScore's chain
        // a throw would otherwise leave the caller without any answer.
        QPLX_LOG_ERROR("A Google Play Games request could not be sent: %s", failure.what());
        reader->fail(failure.what());
    }
}

} // namespace googleplaygames
} // namespace vantro
