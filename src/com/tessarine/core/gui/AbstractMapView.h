#ifndef COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEW_H
#define COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEW_H

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MapView.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class AbstractMapView
 What every platform's map shares: the listeners and their notification.
 The platform calls the notify operations when its map starts loading,
 finishes or fails; each tells every listener, in order, over a copy of the
 list. The map must be owned by a shared pointer. Main thread only.
*/
class AbstractMapView : public Object, public MapView {
    QPLX_CLASS_OBJECT
public:
    ~AbstractMapView() override;

    void addMapViewListener(const SPMapViewListener& listener) override;
    void removeMapViewListener(const SPMapViewListener& listener) override;

    void notifyMapViewListenersLoadStarted();
    void notifyMapViewListenersLoadFinished();
    void notifyMapViewListenersLoadFailed(const SPError& error);

protected:
    AbstractMapView();

private:
    util::ListenerList<MapViewListener> listeners;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
