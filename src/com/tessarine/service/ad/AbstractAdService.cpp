/*
 * Keeps an ad service's ads in a vector and releases them, one at a time through remove or all
 * together through end. In both, an ad leaves the vector before its release runs, so a nested call
 * no longer finds it.
 */
#include "com/tessarine/service/ad/AbstractAdService.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::ad::AbstractAdService)

namespace com {
namespace tessarine {
namespace service {
namespace ad {

namespace {

void checkAd(const SPAd& ad) {
    if (!ad) {
        QPLX_THROW(core::NullPointerException, "The given ad cannot be null");
    }
}

} // namespace

AbstractAdService::AbstractAdService() = default;

AbstractAdService::~AbstractAdService() = default;

void AbstractAdService::end() {
    // Taken out first: an ad's release may reach this service again.
    std::vector<SPAd> releasing;
    releasing.swap(ads);
    for (const SPAd& ad : releasing) {
        ad->release();
    }
}

void AbstractAdService::add(const SPAd& ad) {
    checkAd(ad);
    if (std::find(ads.begin(), ads.end(), ad) == ads.end()) {
        ads.push_back(ad);
    }
}

void AbstractAdService::remove(const SPAd& ad) {
    checkAd(ad);
    const auto found = std::find(ads.begin(), ads.end(), ad);
    if (found != ads.end()) {
        // This copy keeps the ad alive after the erase. The parameter may refer to an element of
        // getAds(), which the erase shifts or destroys.
        const SPAd releasing = *found;
        ads.erase(found);
        releasing->release();
    }
}

const std::vector<SPAd>& AbstractAdService::getAds() const {
    return ads;
}

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com
