#ifndef TESTS_COM_TESSARINE_SERVICE_AD_ADTESTDOUBLES_H
#define TESTS_COM_TESSARINE_SERVICE_AD_ADTESTDOUBLES_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Exception.h"
#include "com/tessarine/service/ad/AbstractAd.h"
#include "com/tessarine/service/ad/AbstractCustomAd.h"
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "com/tessarine/service/ad/AdFullScreen.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "com/tessarine/service/ad/AdListener.h"

namespace adtest {

using namespace com::tessarine::service::ad;

/*! The message of what call throws (a system Exception); "<none>" when it throws nothing. */
inline std::string thrown(const std::function<void()>& call) {
    // Only the system's own Exception becomes a message; an exception of another type passes
    // through to the caller.
    try {
        call();
    } catch (const com::tessarine::core::Exception& e) {
        return e.getMessage();
    }
    return "<none>";
}

/*! A banner that writes what it is asked into a log and reports when a test says. */
class LoggingAd : public AbstractAd, public AdBanner {
public:
    LoggingAd(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}

    void prepare() override {}
    void requestAd() override { log.push_back(name + " request"); }
    void release() override {
        // Logged before the base class acts, so entries caused by the base's release come after
        // this one.
        log.push_back(name + " release");
        AbstractAd::release();
    }
    void setRectangle(const com::tessarine::core::Rectangle&) override {}
    com::tessarine::core::Rectangle getRectangle() override { return com::tessarine::core::Rectangle(); }
    // Reports from within the call: there is no separate step in which the test confirms that the
    // banner appeared.
    void show() override { notifyAdShown(); }
    void hide() override { notifyAdHidden(); }
    void ready(const SPAdInfo& info) { notifyAdReady(info); }
    com::tessarine::core::SPClass getClass() const override { return AbstractAd::getClass(); }

private:
    std::vector<std::string>& log;
    const std::string name;
};

/*! An ad service that makes nothing: the model's own behaviour under test. */
class BareAdService : public AbstractCustomAdServiceManager {
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 0; }
    std::string getVersion() override { return "test"; }
    void init(const com::tessarine::core::framework::SPServiceContext&) override {}
    void dependenciesSolved(const com::tessarine::core::framework::SPServiceContext&) override {}
    SPAdFullScreen createAdFullScreen(const com::tessarine::core::SPDictionary&) override { return nullptr; }
    SPAdBanner createAdBanner(const com::tessarine::core::SPDictionary&) override { return nullptr; }
    // The counterpart of the add in TestNetwork::make.
    void releaseAd(const SPAd& ad) override { remove(ad); }
};

/*! A listener that logs each call with its ad's name, and may act meanwhile. */
class LoggingListener : public AdListener {
public:
    LoggingListener(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}

    void onAdShown(const SPAdEvent&) override {
        log.push_back(name + " shown");
        // An empty std::function throws when called, hence the check. The line is logged first, so
        // whatever onShown sets off appears after "shown".
        if (onShown) {
            onShown();
        }
    }
    void onAdHidden(const SPAdEvent&) override { log.push_back(name + " hidden"); }
    void onAdReady(const SPAdEvent& event) override {
        // An event without ad info logs "-" for the network: a listener named "top" writes "top
        // ready -", or "top ready custom" for the info that CustomTestAd::load makes.
        log.push_back(name + " ready " + (event->getAdInfo() ? event->getAdInfo()->getNetworkName() : "-"));
    }
    com::tessarine::core::SPClass getClass() const override { return AdListener::classObject; }

    std::function<void()> onShown;

private:
    std::vector<std::string>& log;
    const std::string name;
};

/*!
 A custom network's ad, banner or full screen, that reports when a test
 says, and while it is released when onRelease says.
*/
class CustomTestAd : public AbstractCustomAd, public AdBanner, public AdFullScreen {
public:
    explicit CustomTestAd(std::vector<std::string>& log) : log(log) {}

    void prepare() override {}
    void requestAd() override { log.push_back("custom request"); }
    void release() override {
        log.push_back("custom release");
        // Runs between the log entry and the base class's release, so a test can have the ad
        // report, for example through fail(), before the base has released it.
        if (onRelease) {
            onRelease(*this);
        }
        AbstractCustomAd::release();
    }
    void setRectangle(const com::tessarine::core::Rectangle&) override {}
    com::tessarine::core::Rectangle getRectangle() override { return com::tessarine::core::Rectangle(); }
    // Only logs, unlike LoggingAd::show: showing this ad notifies nobody until the test calls
    // begin or end.
    void show() override { log.push_back("custom show"); }
    void hide() override {}
    com::tessarine::core::SPClass getClass() const override { return AbstractCustomAd::getClass(); }

    void load(uint32 width, uint32 height, void* view) {
        // The view is set before the ad reports itself loaded, so whoever hears the report can
        // already find it. A null view is passed on as a null pointer, not as a VoidPointer that
        // holds null.
        setView(view ? std::make_shared<com::tessarine::core::VoidPointer>(view) : nullptr);
        notifyCustomAdLoaded(std::make_shared<AdInfo>("custom", width, height));
    }
    void fail() { notifyCustomAdFailed(); }
    void begin() { notifyCustomAdActionBegan(); }
    void end() { notifyCustomAdActionEnded(); }

    // The ad comes as an argument, so the function need not capture a shared_ptr to it, which
    // would make the ad keep itself alive.
    std::function<void(CustomTestAd&)> onRelease;

private:
    std::vector<std::string>& log;
};

/*! A custom network's service: it makes CustomTestAds and keeps the last one. */
class TestNetwork : public BareAdService {
public:
    explicit TestNetwork(std::vector<std::string>& log) : log(log) {}

    SPAdFullScreen createAdFullScreen(const com::tessarine::core::SPDictionary&) override { return make(); }
    SPAdBanner createAdBanner(const com::tessarine::core::SPDictionary&) override { return make(); }

    // Null until the first ad is made, then replaced by each new one. It shares ownership, so the
    // test can still use the ad after the service has let go of it.
    std::shared_ptr<CustomTestAd> last;

private:
    // Serves both create methods, since a CustomTestAd is a banner and a full screen ad at once.
    std::shared_ptr<CustomTestAd> make() {
        last = std::make_shared<CustomTestAd>(log);
        add(last);
        return last;
    }

    std::vector<std::string>& log;
};

} // namespace adtest

#endif
