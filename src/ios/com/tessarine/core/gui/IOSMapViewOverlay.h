#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEWOVERLAY_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEWOVERLAY_H

#include <vector>

#include "com/tessarine/core/gui/AbstractMapViewOverlay.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSMapViewOverlay
 The platform's overlay: its line is built from its coordinates when a map
 takes it (IOSMapView::addOverlay) and stays as built until it is added
 again. On one map at most. Main thread only.
*/
class IOSMapViewOverlay : public ::com::tessarine::core::gui::AbstractMapViewOverlay {
    QPLX_CLASS_OBJECT
public:
    IOSMapViewOverlay();
    ~IOSMapViewOverlay() override;

    /*! The points of the line as last built: empty before the first add. */
    const std::vector<::com::tessarine::core::location::Coordinate2D>& getPolyline() const;
    /*! Set by the map that takes it: IOSMapView only. */
    void setPolyline(const std::vector<::com::tessarine::core::location::Coordinate2D>& points);
    /*! Whether it is on a map now. */
    bool isAddedToMap() const;
    /*! Set by the map that takes it, cleared by the map that lets it go: IOSMapView only. */
    void setAddedToMap(bool added);

private:
    std::vector<::com::tessarine::core::location::Coordinate2D> polyline;
    bool addedToMap;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
