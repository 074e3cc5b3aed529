// shelltest::AdTestNetwork: a custom ad network for the test host. It
// registers itself with the ad service given as its "manager" dependency
// under the network name of its "network" setting, and makes custom ads
// (banner and full screen at once) that answer each request on the next pass
// of the main loop as its "outcome" setting says: "fail" (the default)
// reports a failure, "load" a loaded ad of 300 x 50 pixels with a view.
// Each request is told on standard output ("shelltest: ...").

#include <cstdio>
#include <memory>
#include <string>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/VoidPointer.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/ad/AbstractCustomAd.h"
#include "com/tessarine/service/ad/AbstractCustomAdServiceManager.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "com/tessarine/service/ad/AdFullScreen.h"
#include "com/tessarine/service/ad/AdInfo.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::service::ad;

namespace {

void tellAd(const std::string& notice) {
    std::printf("shelltest: %s\n", notice.c_str());
    std::fflush(stdout);
}

// What the custom ads show: only its address matters.
int customView = 0;

class TestCustomAd : public AbstractCustomAd, public AdBanner, public AdFullScreen {
public:
    TestCustomAd(const std::string& network, bool loads) : network(network), loads(loads) {}

    void prepare() override {}
    void requestAd() override {
        tellAd(network + " custom ad requested");
        const std::weak_ptr<TestCustomAd> self = getSPThis<TestCustomAd>();
        framework::Application::getInstance()->getScheduler()->callFunctionAfterDelay(
            [self]() {
                if (const auto ad = self.lock()) {
                    ad->answer();
                }
            },
            0);
    }
    void setRectangle(const Rectangle&) override {}
    Rectangle getRectangle() override { return Rectangle(); }
    void show() override { tellAd(network + " custom ad shown"); }
    void hide() override {}
    SPClass getClass() const override { return AbstractCustomAd::getClass(); }

private:
    void answer() {
        if (loads) {
            setView(std::make_shared<VoidPointer>(&customView));
            notifyCustomAdLoaded(std::make_shared<AdInfo>(network, 300, 50));
        } else {
            notifyCustomAdFailed();
        }
    }

    const std::string network;
    const bool loads;
};

} // namespace

class AdTestNetwork : public AbstractAdService {
    QPLX_CLASS_OBJECT
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "shell-test"; }

    void init(const framework::SPServiceContext& context) override {
        network = context->getCheckedDefaultValue<String>("network", String("adcolony"))->getText();
        loads = context->getCheckedDefaultValue<String>("outcome", String("fail"))->getText() == "load";
    }
    void set(const std::string& attributeName, const SPObject& value) override {
        if (attributeName == "manager") {
            manager = std::dynamic_pointer_cast<AbstractCustomAdServiceManager>(value);
        }
    }
    void dependenciesSolved(const framework::SPServiceContext&) override {
        if (manager) {
            manager->addCustomEventListener(getSPThis<AbstractAdService>(), network);
        }
    }
    void end() override {
        if (manager) {
            manager->removeCustomEventListener(getSPThis<AbstractAdService>(), network);
            manager.reset();
        }
        AbstractAdService::end();
    }

    SPAdFullScreen createAdFullScreen(const SPDictionary&) override { return make(); }
    SPAdBanner createAdBanner(const SPDictionary&) override { return make(); }
    void releaseAd(const SPAd& ad) override {
        tellAd(network + " custom ad released");
        remove(ad);
    }

private:
    std::shared_ptr<TestCustomAd> make() {
        const auto ad = std::make_shared<TestCustomAd>(network, loads);
        add(ad);
        return ad;
    }

    std::string network;
    bool loads = false;
    SPAbstractCustomAdServiceManager manager;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::AdTestNetwork)
