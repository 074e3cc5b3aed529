/*
 * Stores what one map marker shows: its place, image, texts, tag and callout flags. The setters
 * only overwrite a field and tell nobody, so a platform class that must redraw has to do that in
 * its own override. The text getters return copies, which later setter calls leave unchanged.
 */
#include "com/tessarine/core/gui/AbstractMapViewMarker.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::AbstractMapViewMarker)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

// The number and the two flags have no initial value of their own and would be indeterminate if
// left out here; the strings start empty by themselves.
AbstractMapViewMarker::AbstractMapViewMarker() : tag(0), showCallout(true), showAccessoryButton(false) {
}

AbstractMapViewMarker::~AbstractMapViewMarker() = default;

void AbstractMapViewMarker::setCoordinate(const location::Coordinate2D& coordinate) {
    this->coordinate = coordinate;
}

location::Coordinate2D AbstractMapViewMarker::getCoordinate() {
    return coordinate;
}

void AbstractMapViewMarker::setImagePath(const std::string& path) {
    imagePath = path;
}

std::string AbstractMapViewMarker::getImagePath() {
    return imagePath;
}

void AbstractMapViewMarker::setTag(int32 tag) {
    // The parameter hides the field, so without this-> the line would assign the parameter to
    // itself and the tag would stay as it was.
    this->tag = tag;
}

int32 AbstractMapViewMarker::getTag() {
    return tag;
}

void AbstractMapViewMarker::setTitle(const std::string& title) {
    this->title = title;
}

std::string AbstractMapViewMarker::getTitle() {
    return title;
}

void AbstractMapViewMarker::setSubtitle(const std::string& subtitle) {
    this->subtitle = subtitle;
}

std::string AbstractMapViewMarker::getSubtitle() {
    return subtitle;
}

bool AbstractMapViewMarker::isCalloutShown() {
    return showCallout;
}

bool AbstractMapViewMarker::isAccessoryButtonShown() {
    return showAccessoryButton;
}

// Both flags are replaced together and stored as given, with no check of one against the other. To
// change just one, pass the other's current value.
void AbstractMapViewMarker::setCalloutOptions(bool showCallout, bool showAccessoryButton) {
    this->showCallout = showCallout;
    this->showAccessoryButton = showAccessoryButton;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
