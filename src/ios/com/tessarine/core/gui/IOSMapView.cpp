/*
 * Models a map without drawing it: a frame in view points, a region given as centre and span in
 * degrees, and lists of markers and overlays. Every change of the region goes through setRegion,
 * which refuses impossible values, and convertPointToCoordinate reads frame and region together to
 * place a point on the earth. Each marker or overlay carries a flag saying it is on a map; the add
 * and remove helpers keep that flag in step with the lists.
 */
#include "ios/com/tessarine/core/gui/IOSMapView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/SystemInfo.h"
#include "ios/com/tessarine/core/QPLXMultiplatformAndObjectiveCUtils.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSMapView)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

using ::com::tessarine::core::IllegalArgumentException;
using ::com::tessarine::core::Image;
using ::com::tessarine::core::Point2D;
using ::com::tessarine::core::Rectangle;
using ::com::tessarine::core::SPImage;
using ::com::tessarine::core::location::Coordinate2D;

namespace {

const float64 PI = 3.14159265358979323846;
// Web Mercator's square world ends here: the poles lie at infinity.
const float64 MAX_MERCATOR_LATITUDE = 85.0511287798066;

// Takes degrees; clamped * PI / 360 is half the latitude in radians. Latitude 0 gives ln(tan(45°))
// = 0, and the clamping limit gives about PI. Without the clamp, -90 would give the logarithm of
// zero.
float64 mercatorY(float64 latitude) {
    const float64 clamped = std::max(-MAX_MERCATOR_LATITUDE, std::min(MAX_MERCATOR_LATITUDE, latitude));
    return std::log(std::tan(PI / 4 + clamped * PI / 360));
}

// Inverse of mercatorY within the clamped range: 0 gives 0 degrees and PI gives about 85.05.
float64 latitudeOfMercatorY(float64 y) {
    return std::atan(std::sinh(y)) * 180 / PI;
}

// Into -180 to 180, as a map shows longitudes past the date line.
float64 wrapLongitude(float64 longitude) {
    if (longitude >= -180 && longitude <= 180) {
        return longitude;
    }
    // std::fmod keeps the sign of its first argument, hence the correction below. 190 gives 370,
    // then 10, then -170; -190 gives -10, then 350, then 170.
    const float64 wrapped = std::fmod(longitude + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

// The limits themselves are valid, so a pole or the date line may be the centre. NaN and
// infinities are refused.
bool validCentre(const Coordinate2D& centre) {
    return std::isfinite(centre.latitude) && std::isfinite(centre.longitude) && std::fabs(centre.latitude) <= 90 &&
           std::fabs(centre.longitude) <= 180;
}

// There is no upper limit: conversion clamps latitudes and wraps longitudes. A zero span is valid
// too and maps every point to the centre's longitude or latitude.
bool validSpan(const Coordinate2D& span) {
    return std::isfinite(span.latitude) && std::isfinite(span.longitude) && span.latitude >= 0 && span.longitude >= 0;
}

// The platform's own marker or overlay behind an interface pointer, or the "not a valid" exception.
template <typename Item, typename Interface>
std::shared_ptr<Item> platformItem(const std::shared_ptr<Interface>& item, const char* invalidText) {
    // The cast yields null both for a null pointer and for an implementation of another class, so
    // both throw.
    const std::shared_ptr<Item> platform = std::dynamic_pointer_cast<Item>(item);
    if (!platform) {
        QPLX_THROW(IllegalArgumentException, invalidText);
    }
    return platform;
}

template <typename Item>
void addItem(std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item,
             const char* alreadyAddedText) {
    // The flag lives in the item, not in this list, so an item on another map is refused as well
    // as one added here twice.
    if (item->isAddedToMap()) {
        QPLX_THROW(IllegalArgumentException, alreadyAddedText);
    }
    // The list grows before the flag is set: if push_back throws, the item is still free to be
    // added.
    items.push_back(item);
    item->setAddedToMap(true);
}

template <typename Item> void removeItem(std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item) {
    const auto found = std::find(items.begin(), items.end(), item);
    // An item not in this list keeps its flag, because it may be on another map.
    if (found != items.end()) {
        items.erase(found);
        item->setAddedToMap(false);
    }
}

// Items can be held elsewhere too; unless their flags are cleared before the list is, addItem
// would refuse them from then on.
template <typename Item> void removeAllItems(std::vector<std::shared_ptr<Item>>& items) {
    for (const std::shared_ptr<Item>& item : items) {
        item->setAddedToMap(false);
    }
    items.clear();
}

const char* const INVALID_MARKER = "the passed SPMapViewMarker is not a valid SPIOSMapViewMarker";
const char* const MARKER_ADDED = "the passed MapViewMarker is already added to a map";
const char* const INVALID_OVERLAY = "the passed SPMapViewOverlay is not a valid SPIOSMapViewOverlay";
const char* const OVERLAY_ADDED = "the passed SPMapViewOverlay is already added to a map";

} // namespace

IOSMapView::IOSMapView()
    : IOSMapView(QPLXMultiplatformAndObjectiveCUtils::getApplicationViewBounds(),
                 QPLXMultiplatformAndObjectiveCUtils::getMainScreenScale()) {
}

// The starting region is the whole world: centre 0, 0 with 180 degrees of latitude and 360 of
// longitude. The frame is taken as given, without setFrame's checks.
IOSMapView::IOSMapView(const Rectangle& frame, float32 screenScale)
    : frame(frame), screenScale(screenScale), centre(0, 0), span(180, 360), mapType(STANDARD),
      userTrackingMode(TRACKING_NONE), showsUserLocation(false), visible(false), touchesEnabled(true) {
}

// Markers and overlays may outlive the map, so they are released for use on another one.
IOSMapView::~IOSMapView() {
    removeAllItems(markers);
    removeAllItems(overlays);
}

// An unknown type selects STANDARD instead of keeping the previous type.
void IOSMapView::setMapType(int32 type) {
    mapType = type == SATELLITE || type == HYBRID ? type : STANDARD;
}

int32 IOSMapView::getMapType() {
    return mapType;
}

void IOSMapView::setUserTrackingMode(int32 mode) {
    userTrackingMode = mode == TRACKING_FOLLOW || mode == TRACKING_FOLLOW_WITH_HEADING ? mode : TRACKING_NONE;
}

int32 IOSMapView::getUserTrackingMode() {
    return userTrackingMode;
}

void IOSMapView::addMarker(const ::com::tessarine::core::gui::SPMapViewMarker& marker) {
    addItem(markers, platformItem<IOSMapViewMarker>(marker, INVALID_MARKER), MARKER_ADDED);
}

// Throws for a null or foreign marker, but ignores a valid one that is not on this map.
void IOSMapView::removeMarker(const ::com::tessarine::core::gui::SPMapViewMarker& marker) {
    removeItem(markers, platformItem<IOSMapViewMarker>(marker, INVALID_MARKER));
}

void IOSMapView::removeAllMarkers() {
    removeAllItems(markers);
}

void IOSMapView::setShowsUserLocation(bool shows) {
    showsUserLocation = shows;
}

bool IOSMapView::getShowsUserLocation() {
    return showsUserLocation;
}

void IOSMapView::addOverlay(const ::com::tessarine::core::gui::SPMapViewOverlay& overlay) {
    const std::shared_ptr<IOSMapViewOverlay> platform = platformItem<IOSMapViewOverlay>(overlay, INVALID_OVERLAY);
    addItem(overlays, platform, OVERLAY_ADDED);
    // Reached only once the overlay is accepted; a refused one keeps the polyline it had.
    platform->setPolyline(platform->getCoordinates());
}

void IOSMapView::removeOverlay(const ::com::tessarine::core::gui::SPMapViewOverlay& overlay) {
    removeItem(overlays, platformItem<IOSMapViewOverlay>(overlay, INVALID_OVERLAY));
}

void IOSMapView::removeAllOverlays() {
    removeAllItems(overlays);
}

// Passes the current centre along, so a refused span leaves the whole region alone.
void IOSMapView::setRegionSpan(const Coordinate2D& span) {
    setRegion(centre, span);
}

Coordinate2D IOSMapView::getRegionSpan() {
    return span;
}

void IOSMapView::setCenterCoordinate(const Coordinate2D& centre) {
    setRegion(centre, span);
}

Coordinate2D IOSMapView::getCenterCoordinate() {
    return centre;
}

// Centre and span change together or not at all: one bad value rejects both.
void IOSMapView::setRegion(const Coordinate2D& centre, const Coordinate2D& span) {
    if (!validCentre(centre) || !validSpan(span)) {
        QPLX_LOG_WARNING_MODULE("GUI",
                                "A map region centred on latitude %g, longitude %g with a span of %g by %g degrees "
                                "is no place on the earth: the region stays as it was.",
                                centre.latitude, centre.longitude, span.latitude, span.longitude);
        return;
    }
    this->centre = centre;
    this->span = span;
}

// Longitude runs linearly across the view, latitude linearly in Mercator y. In a 200 by 100 view
// centred on 0, 0 with a span of 90 by 90, point (150, 0) gives longitude 50 / 200 * 90 = 22.5.
// Its y lies half the height above the centre, which is mercatorY(45), so the latitude is 45.
Coordinate2D IOSMapView::convertPointToCoordinate(const Point2D& point) {
    const float64 width = frame.size.width;
    const float64 height = frame.size.height;
    // Avoids dividing by zero in an empty view. The negated form also catches NaN, which a frame
    // given to the constructor could hold.
    if (!(width > 0) || !(height > 0)) {
        return centre;
    }
    const float64 longitude = wrapLongitude(centre.longitude + (point.x - width / 2) / width * span.longitude);
    const float64 top = mercatorY(centre.latitude + span.latitude / 2);
    const float64 bottom = mercatorY(centre.latitude - span.latitude / 2);
    // View points grow downwards, latitudes upwards.
    const float64 y = mercatorY(centre.latitude) - (point.y - height / 2) * (top - bottom) / height;
    return Coordinate2D(latitudeOfMercatorY(y), longitude);
}

void IOSMapView::show() {
    visible = true;
}

void IOSMapView::hide() {
    visible = false;
}

bool IOSMapView::isVisible() {
    return visible;
}

// A width or height of zero is accepted; conversion and capture handle it themselves.
void IOSMapView::setFrame(const Rectangle& frame) {
    if (!std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y) || !std::isfinite(frame.size.width) ||
        !std::isfinite(frame.size.height) || frame.size.width < 0 || frame.size.height < 0) {
        QPLX_LOG_WARNING_MODULE("GUI", "A map cannot take the frame (%g, %g, %g, %g): the frame stays as it was.",
                                frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    this->frame = frame;
}

Rectangle IOSMapView::getFrame() {
    return frame;
}

// Never returns null: on failure the caller gets an image without data. A 320 by 480 frame at
// scale 2 gives 640 by 960 pixels, or 2,457,600 bytes at four per pixel.
SPImage IOSMapView::captureImage() {
    const SPImage image = std::make_shared<Image>();
    const float64 width = std::round(static_cast<float64>(frame.size.width) * screenScale);
    const float64 height = std::round(static_cast<float64>(frame.size.height) * screenScale);
    // Must come before the casts below, which are undefined for NaN or values out of range. NaN
    // fails every comparison, so the negated test rejects it.
    if (!(width >= 1 && height >= 1 && width <= Image::MAX_SIDE && height <= Image::MAX_SIDE)) {
        QPLX_LOG_WARNING_MODULE("GUI", "A map of %gx%g pixels cannot be captured: the capture is empty.", width,
                                height);
        return image;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The nothrow form returns null when memory runs out, so this failure also ends in a warning
    // and an empty image.
    uint8* const pixels = new (std::nothrow) uint8[size];
    if (pixels == nullptr) {
        QPLX_LOG_WARNING_MODULE("GUI", "There is not enough memory to capture a map of %gx%g pixels.", width, height);
        return image;
    }
    // The map draws nothing here: every pixel is transparent.
    std::memset(pixels, 0, size);
    image->setData(pixels, static_cast<int16>(width), static_cast<int16>(height), true, true);
    return image;
}

void IOSMapView::setTouchesEnabled(bool enabled) {
    touchesEnabled = enabled;
}

bool IOSMapView::areTouchesEnabled() const {
    return touchesEnabled;
}

// Refers to the live list: adding or removing markers while iterating over it can invalidate the
// iterators.
const std::vector<std::shared_ptr<IOSMapViewMarker>>& IOSMapView::getMarkers() const {
    return markers;
}

const std::vector<std::shared_ptr<IOSMapViewOverlay>>& IOSMapView::getOverlays() const {
    return overlays;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
