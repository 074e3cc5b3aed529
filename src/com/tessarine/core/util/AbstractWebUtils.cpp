#include "com/tessarine/core/util/AbstractWebUtils.h"

#include <memory>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/NullDeleter.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::util::AbstractWebUtils)

namespace com {
namespace tessarine {
namespace core {
namespace util {

using net::SPXMLHttpRequest;

namespace {

/*
 Reads one request to its end. It owns itself: the request only refers to it
 (a shared pointer with NullDeleter), so that a request and its reader do not
 keep each other alive; it deletes itself one main-loop pass after the load
 end, once the request's notification that called it has surely returned.
*/
class ReadContentsOfURLAsyncHelper : public net::XMLHttpRequestListener {
public:
    ReadContentsOfURLAsyncHelper(const SPXMLHttpRequest& request, const WebUtils::RequestCallback& completionCallback,
                                 const WebUtils::RequestCallback& progressCallback)
        : request(request), completionCallback(completionCallback), progressCallback(progressCallback),
          finished(false) {}

    void onLoadStart(const SPXMLHttpRequest&) override {}

    void onProgress(const SPXMLHttpRequest& request) override {
        if (!finished && progressCallback) {
            progressCallback(request);
        }
    }

    void onAbort(const SPXMLHttpRequest&) override {}
    void onError(const SPXMLHttpRequest&, const SPError&) override {}
    void onLoad(const SPXMLHttpRequest&) override {}
    void onTimeout(const SPXMLHttpRequest&, const SPError&) override {}

    void onLoadEnd(const SPXMLHttpRequest& request) override {
        // A request layer that reported its end twice must not complete twice,
        // nor free this reader twice.
        if (finished) {
            return;
        }
        finished = true;
        this->request->removeAllXMLHttpRequestListeners();
        // The deletion is posted before the callback runs, so that a callback
        // that throws cannot keep the reader alive for ever.
        if (scheduleDeletion()) {
            if (completionCallback) {
                completionCallback(request);
            }
            return;
        }
        // The run is over (a transfer that ended as the program did): no main
        // loop pass comes. The request's notification holds the request while
        // it calls this, so the reader goes once its callback is done, thrown
        // or not.
        const std::unique_ptr<ReadContentsOfURLAsyncHelper> gone(this);
        if (completionCallback) {
            completionCallback(request);
        }
    }

    void onReadyStateChange(const SPXMLHttpRequest&) override {}

    SPClass getClass() const override { return XMLHttpRequestListener::classObject; }

    bool hasFinished() const { return finished; }

private:
    // Posts the deletion to the next main loop pass; false when there is no
    // application to run one.
    bool scheduleDeletion() {
        const framework::SPApplication application = framework::Application::getInstance();
        const SPScheduler scheduler = application ? application->getScheduler() : SPScheduler();
        if (!scheduler) {
            return false;
        }
        ReadContentsOfURLAsyncHelper* const self = this;
        scheduler->callFunctionAfterDelay([self]() { delete self; }, 0);
        return true;
    }

    const SPXMLHttpRequest request;
    const WebUtils::RequestCallback completionCallback;
    const WebUtils::RequestCallback progressCallback;
    bool finished;
};

} // namespace

AbstractWebUtils::AbstractWebUtils() = default;

AbstractWebUtils::~AbstractWebUtils() = default;

void AbstractWebUtils::readContentsOfURLAsync(const SPXMLHttpRequest& request, const RequestCallback& completion,
                                              const RequestCallback& progress) {
    if (!request) {
        QPLX_THROW(NullPointerException, "The given request cannot be null.");
    }
    std::unique_ptr<ReadContentsOfURLAsyncHelper> helper(
        new ReadContentsOfURLAsyncHelper(request, completion, progress));
    request->addXMLHttpRequestListener(net::SPXMLHttpRequestListener(helper.get(), NullDeleter()));
    // From here the reader owns itself, until the load end.
    ReadContentsOfURLAsyncHelper* const reader = helper.release();
    try {
        request->send(SPData());
    } catch (...) {
        // A request that could not start never reports its end: take the reader
        // back, or it and the request it holds would never be freed.
        if (!reader->hasFinished()) {
            request->removeAllXMLHttpRequestListeners();
            delete reader;
        }
        throw;
    }
}

std::string AbstractWebUtils::stringEncodingToString(StringEncoding encoding) {
    return stringEncodingName(encoding);
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
