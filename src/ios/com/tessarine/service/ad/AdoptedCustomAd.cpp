#include "ios/com/tessarine/service/ad/AdoptedCustomAd.h"

#include <algorithm>

#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/service/ad/AbstractCustomAd.h"

namespace ios {
namespace com {
namespace tessarine {
namespace service {
namespace ad {

using ::com::tessarine::service::ad::AbstractCustomAd;
using ::com::tessarine::service::ad::SPAbstractAdService;
using ::com::tessarine::service::ad::SPCustomAdListener;

AdoptedCustomAd::AdoptedCustomAd() : pendingReports(std::make_shared<std::vector<uint64>>()) {
}

AdoptedCustomAd::~AdoptedCustomAd() {
    release();
}

void AdoptedCustomAd::setManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager) {
    this->manager = manager;
}

bool AdoptedCustomAd::adopt(const std::string& networkName, const Maker& make, const SPCustomAdListener& listener) {
    drop(listener);
    const auto registry = manager.lock();
    const SPAbstractAdService service = registry ? registry->getAdServiceForNetwork(networkName) : nullptr;
    if (!service) {
        return false;
    }
    const SPAd made = make(*service);
    const auto custom = std::dynamic_pointer_cast<AbstractCustomAd>(made);
    if (!custom) {
        // Only a custom network's own kind of ad can report back; anything else goes back unused.
        if (made) {
            service->releaseAd(made);
        }
        return false;
    }
    this->networkName = networkName;
    customAd = made;
    custom->addCustomAdListener(listener);
    custom->requestAd();
    return true;
}

void AdoptedCustomAd::drop(const SPCustomAdListener& listener) {
    if (!customAd) {
        return;
    }
    const SPAd dropped = customAd;
    customAd.reset();
    const auto registry = manager.lock();
    const SPAbstractAdService service = registry ? registry->getAdServiceForNetwork(networkName) : nullptr;
    networkName.clear();
    const auto custom = std::dynamic_pointer_cast<AbstractCustomAd>(dropped);
    if (service && custom) {
        custom->removeCustomAdListener(listener);
        service->releaseAd(dropped);
    }
}

void AdoptedCustomAd::release() {
    const std::shared_ptr<::com::tessarine::core::util::Scheduler> scheduler =
        ::com::tessarine::core::framework::Application::getInstance()
            ? ::com::tessarine::core::framework::Application::getInstance()->getScheduler()
            : nullptr;
    for (const uint64 id : *pendingReports) {
        if (scheduler) {
            scheduler->cancelFunctionCallAfterDelay(id);
        }
    }
    pendingReports->clear();
    if (customAd) {
        const SPAd released = customAd;
        customAd.reset();
        networkName.clear();
        released->release();
    }
}

AdoptedCustomAd::SPAd AdoptedCustomAd::get() const {
    return customAd;
}

bool AdoptedCustomAd::isAdopted(const ::com::tessarine::core::SPObject& source) const {
    return customAd && source && dynamic_cast<const void*>(customAd.get()) == dynamic_cast<const void*>(source.get());
}

void AdoptedCustomAd::scheduleReport(uint32 seconds, const std::function<void()>& report) {
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        report();
        return;
    }
    const std::shared_ptr<uint64> ownId = std::make_shared<uint64>(0);
    const std::weak_ptr<std::vector<uint64>> pending = pendingReports;
    *ownId = scheduler->callFunctionAfterDelay(
        [pending, ownId, report]() {
            const auto waiting = pending.lock();
            if (!waiting) {
                return; // its ad is gone
            }
            const auto found = std::find(waiting->begin(), waiting->end(), *ownId);
            if (found == waiting->end()) {
                return; // cancelled
            }
            waiting->erase(found);
            report();
        },
        static_cast<uint64>(seconds) * 1000);
    pendingReports->push_back(*ownId);
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
} // namespace ios
