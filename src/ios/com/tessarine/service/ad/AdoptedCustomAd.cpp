/*
 * Holds at most one ad borrowed from a custom network's service on behalf of another ad, whose
 * listener is passed in with the calls. Adopting looks the service up by network name, has the ad
 * made, attaches the listener and requests it; handing back undoes this in reverse and returns the
 * ad to the service found under the same name. Separately, it keeps the ids of delayed reports, so
 * that those still waiting can be cancelled together.
 */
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
    cancelReports();
    if (customAd) {
        // The member is emptied before the release, so a call back into this object during it
        // finds no ad.
        const SPAd left = customAd;
        customAd.reset();
        left->release();
    }
}

void AdoptedCustomAd::setManager(const ::com::tessarine::service::ad::SPAbstractCustomAdServiceManager& manager) {
    this->manager = manager;
}

// Hands back any earlier ad first, even when the new adoption then fails. False means that no ad
// is held: the network has no service, or the maker gave nothing usable.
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
    // Stored before the request, so a report made during requestAd can already be matched by
    // isAdopted.
    customAd = made;
    custom->addCustomAdListener(listener);
    custom->requestAd();
    return true;
}

// Leaves scheduled reports waiting. If the service can no longer be found, the ad is only let go,
// without a call to its release.
void AdoptedCustomAd::drop(const SPCustomAdListener& listener) {
    handBack(listener, false);
}

void AdoptedCustomAd::release(const SPCustomAdListener& listener) {
    cancelReports();
    handBack(listener, true);
}

void AdoptedCustomAd::cancelReports() {
    const auto application = ::com::tessarine::core::framework::Application::getInstance();
    const std::shared_ptr<::com::tessarine::core::util::Scheduler> scheduler =
        application ? application->getScheduler() : nullptr;
    for (const uint64 id : *pendingReports) {
        if (scheduler) {
            scheduler->cancelFunctionCallAfterDelay(id);
        }
    }
    // A call that can no longer be withdrawn misses its id in the emptied list and does nothing.
    pendingReports->clear();
}

void AdoptedCustomAd::handBack(const SPCustomAdListener& listener, bool releaseWithoutService) {
    if (!customAd) {
        return;
    }
    // Local copies let the members be cleared first, so a nested call made while the ad is being
    // released returns at once.
    const SPAd adopted = customAd;
    const std::string network = networkName;
    customAd.reset();
    networkName.clear();
    // Deaf to it before it is released: a custom ad may report while it gives its objects up, or later from a
    // call of its own still on its way, and none of that may reach the ad that let it go.
    if (const auto custom = std::dynamic_pointer_cast<AbstractCustomAd>(adopted)) {
        custom->removeCustomAdListener(listener);
    }
    const auto registry = manager.lock();
    const SPAbstractAdService service = registry ? registry->getAdServiceForNetwork(network) : nullptr;
    if (service) {
        service->releaseAd(adopted);
    } else if (releaseWithoutService) {
        adopted->release();
    }
}

AdoptedCustomAd::SPAd AdoptedCustomAd::get() const {
    return customAd;
}

bool AdoptedCustomAd::isAdopted(const ::com::tessarine::core::SPObject& source) const {
    // A dynamic_cast to void yields the address of the complete object, so the same ad compares
    // equal even when the two pointers have different base types.
    return customAd && source && dynamic_cast<const void*>(customAd.get()) == dynamic_cast<const void*>(source.get());
}

// Without a scheduler the report runs at once, inside this call. The seconds are widened before
// the multiplication, since 5,000,000 seconds in milliseconds would not fit in 32 bits.
void AdoptedCustomAd::scheduleReport(uint32 seconds, const std::function<void()>& report) {
    const ::com::tessarine::core::framework::SPApplication application =
        ::com::tessarine::core::framework::Application::getInstance();
    const auto scheduler = application ? application->getScheduler() : nullptr;
    if (!scheduler) {
        report();
        return;
    }
    // The id is known only once the scheduler returns, after the function has been built, so the
    // two share it through this cell.
    const std::shared_ptr<uint64> ownId = std::make_shared<uint64>(0);
    // A weak pointer, so a waiting call does not keep the list alive and can tell that its owner
    // is gone.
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
            // Removed before the report runs, so the report itself may schedule or cancel others
            // without meeting its own spent id.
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
