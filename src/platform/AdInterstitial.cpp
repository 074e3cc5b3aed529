#include "platform/AdInterstitial.h"

#include "com/tessarine/core/Logger.h"

namespace platform {

AdInterstitial::Delegate::~Delegate() = default;

AdInterstitial::AdInterstitial(uint32 number, const std::string& adUnit)
    : number(number), adUnit(adUnit), ready(false) {
    QPLX_LOG_INFO_MODULE("AdClient", "fullscreen %u: create for '%s'", number, adUnit);
}

AdInterstitial::~AdInterstitial() = default;

uint32 AdInterstitial::getNumber() const {
    return number;
}

const std::string& AdInterstitial::getAdUnit() const {
    return adUnit;
}

void AdInterstitial::setDelegate(const std::weak_ptr<Delegate>& delegate) {
    this->delegate = delegate;
}

std::shared_ptr<AdInterstitial::Delegate> AdInterstitial::getDelegate() const {
    return delegate.lock();
}

void AdInterstitial::loadAd() {
    log("load");
}

bool AdInterstitial::isReady() const {
    return ready;
}

void AdInterstitial::setReady(bool ready) {
    this->ready = ready;
}

void AdInterstitial::present() {
    log("present");
    ready = false;
}

void AdInterstitial::customEventDidLoadAd() {
    log("custom event loaded");
}

void AdInterstitial::customEventDidFailToLoadAd() {
    log("custom event failed");
}

void AdInterstitial::customEventActionWillBegin() {
    log("custom event action will begin");
}

void AdInterstitial::log(const std::string& call) const {
    QPLX_LOG_INFO_MODULE("AdClient", "fullscreen %u: %s", number, call);
}

} // namespace platform
