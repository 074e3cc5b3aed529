/*
 * Models one full-screen ad: its ready flag, its weakly held delegate and a report that hears of
 * creation, loading, presenting and custom events. loadAd only reports the request; the flag turns
 * true through setReady, and present clears it again.
 */
#include "platform/AdInterstitial.h"

namespace platform {

AdInterstitial::Delegate::~Delegate() = default;

AdInterstitial::AdInterstitial(uint32 number, const std::string& adUnit, const Report& report)
    : number(number), adUnit(adUnit), report(report), ready(false) {
    tell("create for '" + adUnit + "'");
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
    tell("load");
}

bool AdInterstitial::isReady() const {
    return ready;
}

void AdInterstitial::setReady(bool ready) {
    this->ready = ready;
}

void AdInterstitial::present() {
    tell("present");
    // One ad serves one presentation, so setReady must be called again before the next. Cleared
    // after the report, whose handler still sees the old value.
    ready = false;
}

void AdInterstitial::customEventDidLoadAd() {
    tell("custom event loaded");
}

void AdInterstitial::customEventDidFailToLoadAd() {
    tell("custom event failed");
}

void AdInterstitial::customEventActionWillBegin() {
    tell("custom event action will begin");
}

void AdInterstitial::tell(const std::string& call) const {
    // The report may be empty, and calling it then would throw.
    if (report) {
        report("fullscreen " + std::to_string(number) + ": " + call);
    }
}

} // namespace platform
