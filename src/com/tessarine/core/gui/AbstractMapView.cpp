/*
 * Keeps the listeners of a map and passes the map's load events on to them. Listeners come in
 * through addMapViewListener, which refuses null, so the notify loops call each one without a
 * check. The platform drives the three notify methods, and each hands the map itself to the
 * listener as a shared MapView pointer.
 */
#include "com/tessarine/core/gui/AbstractMapView.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::AbstractMapView)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

AbstractMapView::AbstractMapView() = default;

AbstractMapView::~AbstractMapView() = default;

void AbstractMapView::addMapViewListener(const SPMapViewListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given mapViewListener cannot be null");
    }
    listeners.add(listener);
}

void AbstractMapView::removeMapViewListener(const SPMapViewListener& listener) {
    listeners.remove(listener);
}

void AbstractMapView::notifyMapViewListenersLoadStarted() {
    // Looping over a copy lets a listener add or remove listeners from inside its callback; one
    // removed midway is still called in this round.
    for (const SPMapViewListener& listener : listeners.getCopy()) {
        listener->mapWillStartLoading(getSPThis<MapView>());
    }
}

void AbstractMapView::notifyMapViewListenersLoadFinished() {
    for (const SPMapViewListener& listener : listeners.getCopy()) {
        listener->mapDidFinishLoading(getSPThis<MapView>());
    }
}

void AbstractMapView::notifyMapViewListenersLoadFailed(const SPError& error) {
    for (const SPMapViewListener& listener : listeners.getCopy()) {
        listener->mapDidFailLoading(getSPThis<MapView>(), error);
    }
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
