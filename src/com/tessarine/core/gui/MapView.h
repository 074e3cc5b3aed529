#ifndef COM_TESSARINE_CORE_GUI_MAPVIEW_H
#define COM_TESSARINE_CORE_GUI_MAPVIEW_H

#include <memory>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/gui/MapViewListener.h"
#include "com/tessarine/core/gui/MapViewMarker.h"
#include "com/tessarine/core/gui/MapViewOverlay.h"
#include "com/tessarine/core/location/Coordinate2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MapView
 A native map laid behind the game's view, with markers and line overlays;
 made by GUICreator::createMapView for native code (no script makes one).

 Markers and overlays must be the platform's own (GUICreator makes them) and
 belong to one map at a time: adding a foreign one, or one already on a map,
 throws IllegalArgumentException and changes nothing; removed, they can be
 added again. Map types: 0 standard, 1 satellite, 2 hybrid; user tracking:
 0 none, 1 follow, 2 follow with heading; any other value is taken as 0.
 Main thread only.
*/
class MapView {
public:
    /*! Map types. */
    enum MapType : int32 { STANDARD = 0, SATELLITE = 1, HYBRID = 2 };
    /*! User tracking modes. */
    enum UserTrackingMode : int32 { TRACKING_NONE = 0, TRACKING_FOLLOW = 1, TRACKING_FOLLOW_WITH_HEADING = 2 };

    virtual ~MapView();

    /*! Appends listener unless it is there; NullPointerException "The given mapViewListener cannot be null". */
    virtual void addMapViewListener(const SPMapViewListener& listener) = 0;
    virtual void removeMapViewListener(const SPMapViewListener& listener) = 0;
    virtual void setMapType(int32 type) = 0;
    virtual int32 getMapType() = 0;
    virtual void setUserTrackingMode(int32 mode) = 0;
    virtual int32 getUserTrackingMode() = 0;
    virtual void addMarker(const SPMapViewMarker& marker) = 0;
    /*! A marker this map does not hold is ignored. */
    virtual void removeMarker(const SPMapViewMarker& marker) = 0;
    virtual void removeAllMarkers() = 0;
    virtual void setShowsUserLocation(bool shows) = 0;
    virtual bool getShowsUserLocation() = 0;
    virtual void addOverlay(const SPMapViewOverlay& overlay) = 0;
    /*! An overlay this map does not hold is ignored. */
    virtual void removeOverlay(const SPMapViewOverlay& overlay) = 0;
    virtual void removeAllOverlays() = 0;
    /*! Keeps the centre and shows span (longitude delta, latitude delta). */
    virtual void setRegionSpan(const location::Coordinate2D& span) = 0;
    virtual location::Coordinate2D getRegionSpan() = 0;
    /*! Moves the centre; the span stays. */
    virtual void setCenterCoordinate(const location::Coordinate2D& centre) = 0;
    virtual location::Coordinate2D getCenterCoordinate() = 0;
    virtual void setRegion(const location::Coordinate2D& centre, const location::Coordinate2D& span) = 0;
    /*! The place under a point of the map view (in its own points, from its top left corner). */
    virtual location::Coordinate2D convertPointToCoordinate(const Point2D& point) = 0;
    /*! Puts the map behind the game's view and unhides it. */
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() = 0;
    /*! The map's frame in view points. */
    virtual void setFrame(const Rectangle& frame) = 0;
    virtual Rectangle getFrame() = 0;
    /*! The map as it looks now, at the screen's scale. */
    virtual SPImage captureImage() = 0;
    /*! false lays a transparent view over the map that takes its touches; true removes it. */
    virtual void setTouchesEnabled(bool enabled) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<MapView> SPMapView;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
