#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEW_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEW_H

#include <memory>
#include <vector>

#include "com/tessarine/core/gui/AbstractMapView.h"
#include "ios/com/tessarine/core/gui/IOSMapViewMarker.h"
#include "ios/com/tessarine/core/gui/IOSMapViewOverlay.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSMapView
 The platform's map, as a model: this build has no map library, so the map
 is never drawn, loads no tiles and tells its listeners of no loading. It
 keeps everything a map shows: its markers and overlays, its region, type,
 tracking mode, frame and visibility, and answers from them.

 The region is a centre and a span (longitude and latitude deltas): the
 whole world at first. A centre or span that is not finite, a latitude
 beyond ±90 and a negative span are refused with a WARNING (module "GUI"),
 the region unchanged. Points of the view map to places linearly in
 longitude and by Web Mercator in latitude, the frame's centre giving the
 region's centre.

 When the map goes, its markers and overlays are free for another map.
 Main thread only.
*/
class IOSMapView : public ::com::tessarine::core::gui::AbstractMapView {
    QPLX_CLASS_OBJECT
public:
    /*! A map with the game view's bounds as its frame, at the screen's scale, as the application has them. */
    IOSMapView();
    /*! A map of frame (view points) on a screen of screenScale pixels a point. */
    IOSMapView(const ::com::tessarine::core::Rectangle& frame, float32 screenScale);
    /*! Takes the marks off its markers and overlays, so that another map can take them. */
    ~IOSMapView() override;

    void setMapType(int32 type) override;
    int32 getMapType() override;
    void setUserTrackingMode(int32 mode) override;
    int32 getUserTrackingMode() override;
    /*!
     Throws IllegalArgumentException "the passed SPMapViewMarker is not a
     valid SPIOSMapViewMarker" for an empty or foreign marker, "the passed
     MapViewMarker is already added to a map" for one on a map.
    */
    void addMarker(const ::com::tessarine::core::gui::SPMapViewMarker& marker) override;
    /*! Throws the "not a valid" exception of addMarker for a foreign marker. */
    void removeMarker(const ::com::tessarine::core::gui::SPMapViewMarker& marker) override;
    void removeAllMarkers() override;
    void setShowsUserLocation(bool shows) override;
    bool getShowsUserLocation() override;
    /*!
     Throws IllegalArgumentException "the passed SPMapViewOverlay is not a
     valid SPIOSMapViewOverlay" or "the passed SPMapViewOverlay is already
     added to a map" likewise; builds the overlay's line from its
     coordinates as they are now.
    */
    void addOverlay(const ::com::tessarine::core::gui::SPMapViewOverlay& overlay) override;
    void removeOverlay(const ::com::tessarine::core::gui::SPMapViewOverlay& overlay) override;
    void removeAllOverlays() override;
    void setRegionSpan(const ::com::tessarine::core::location::Coordinate2D& span) override;
    ::com::tessarine::core::location::Coordinate2D getRegionSpan() override;
    void setCenterCoordinate(const ::com::tessarine::core::location::Coordinate2D& centre) override;
    ::com::tessarine::core::location::Coordinate2D getCenterCoordinate() override;
    void setRegion(const ::com::tessarine::core::location::Coordinate2D& centre,
                   const ::com::tessarine::core::location::Coordinate2D& span) override;
    ::com::tessarine::core::location::Coordinate2D
    convertPointToCoordinate(const ::com::tessarine::core::Point2D& point) override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    /*! A frame with a side that is negative or not finite is refused with a WARNING. */
    void setFrame(const ::com::tessarine::core::Rectangle& frame) override;
    ::com::tessarine::core::Rectangle getFrame() override;
    /*!
     A transparent image of the frame's size times the screen scale (the map
     draws nothing); an image without pixels when that size is empty or too
     large.
    */
    ::com::tessarine::core::SPImage captureImage() override;
    void setTouchesEnabled(bool enabled) override;

    /*! Whether touches reach the map. */
    bool areTouchesEnabled() const;
    const std::vector<std::shared_ptr<IOSMapViewMarker>>& getMarkers() const;
    const std::vector<std::shared_ptr<IOSMapViewOverlay>>& getOverlays() const;

private:
    ::com::tessarine::core::Rectangle frame;
    const float32 screenScale;
    ::com::tessarine::core::location::Coordinate2D centre;
    ::com::tessarine::core::location::Coordinate2D span;
    int32 mapType;
    int32 userTrackingMode;
    bool showsUserLocation;
    bool visible;
    bool touchesEnabled;
    std::vector<std::shared_ptr<IOSMapViewMarker>> markers;
    std::vector<std::shared_ptr<IOSMapViewOverlay>> overlays;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
