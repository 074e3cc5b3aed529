/*
 * Records the state of one banner and writes a line to its report for its creation and for each
 * call meant for the network. Frame, visibility, load state and test mode change silently; the
 * calls that report go through tell, which adds the banner's number. The view never calls its
 * delegate itself, but hands it out through getDelegate.
 */
#include "platform/AdBannerView.h"

#include <cstdio>

namespace platform {

AdBannerView::Delegate::~Delegate() = default;

AdBannerView::AdBannerView(uint32 number, const std::string& adUnit, const Size& size, const Report& report)
    : number(number), adUnit(adUnit), requestedSize(size), report(report),
      testMode(true), frame{0, 0, size.width, size.height}, inView(false), contentSize{0, 0}, loaded(false),
      contentView(nullptr) {
    char measures[64];
    // %g drops trailing zeros, so a size of 320 by 50 reads "320 x 50".
    std::snprintf(measures, sizeof measures, "%g x %g", size.width, size.height);
    tell("create for '" + adUnit + "', " + measures);
}

AdBannerView::~AdBannerView() = default;

uint32 AdBannerView::getNumber() const {
    return number;
}

const std::string& AdBannerView::getAdUnit() const {
    return adUnit;
}

AdBannerView::Size AdBannerView::getRequestedSize() const {
    return requestedSize;
}

void AdBannerView::setDelegate(const std::weak_ptr<Delegate>& delegate) {
    this->delegate = delegate;
}

std::shared_ptr<AdBannerView::Delegate> AdBannerView::getDelegate() const {
    // The shared pointer returned keeps the delegate alive while the caller uses it.
    return delegate.lock();
}

void AdBannerView::setTestMode(bool on) {
    testMode = on;
}

bool AdBannerView::isTestMode() const {
    return testMode;
}

void AdBannerView::refresh() {
    tell("refresh");
}

AdBannerView::Frame AdBannerView::getFrame() const {
    return frame;
}

void AdBannerView::setFrame(const Frame& frame) {
    this->frame = frame;
}

void AdBannerView::getCenter(float32& x, float32& y) const {
    x = frame.x + frame.width / 2;
    y = frame.y + frame.height / 2;
}

void AdBannerView::setCenter(float32 x, float32 y) {
    // Only the origin moves, the size stays: a 320 by 50 frame centred on (160, 25) starts at (0,
    // 0).
    frame.x = x - frame.width / 2;
    frame.y = y - frame.height / 2;
}

bool AdBannerView::isInView() const {
    return inView;
}

void AdBannerView::addToView() {
    inView = true;
}

void AdBannerView::removeFromView() {
    inView = false;
}

AdBannerView::Size AdBannerView::getContentSize() const {
    return contentSize;
}

void AdBannerView::setLoaded(const Size& contentSize) {
    // Each further ad replaces the size; loaded never goes back to false.
    this->contentSize = contentSize;
    loaded = true;
}

bool AdBannerView::isLoaded() const {
    return loaded;
}

void AdBannerView::setContentView(const void* view) {
    // Stored before the report, so a listener asking for the content view gets the new one. The
    // pointer is never dereferenced here.
    contentView = view;
    tell("adopt a custom view");
}

const void* AdBannerView::getContentView() const {
    return contentView;
}

void AdBannerView::customEventDidLoadAd() {
    tell("custom event loaded");
}

void AdBannerView::customEventDidFailToLoadAd() {
    tell("custom event failed");
}

void AdBannerView::customEventActionWillBegin() {
    tell("custom event action will begin");
}

void AdBannerView::customEventActionDidEnd() {
    tell("custom event action ended");
}

void AdBannerView::tell(const std::string& call) const {
    // Calling an empty std::function would throw std::bad_function_call.
    if (report) {
        report("banner " + std::to_string(number) + ": " + call);
    }
}

} // namespace platform
