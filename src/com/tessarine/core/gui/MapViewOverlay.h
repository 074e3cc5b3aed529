#ifndef COM_TESSARINE_CORE_GUI_MAPVIEWOVERLAY_H
#define COM_TESSARINE_CORE_GUI_MAPVIEWOVERLAY_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/Coordinate2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MapViewOverlay
 A line across a map through its coordinates, in order (MapView::addOverlay),
 drawn with its stroke colour, fill colour and line width. The map takes the
 coordinates when the overlay is added: coordinates added later show only
 once it is added again. Main thread only.
*/
class MapViewOverlay {
public:
    virtual ~MapViewOverlay();

    /*! Appends coordinates, in order. */
    virtual void addCoordinates(const std::vector<location::Coordinate2D>& coordinates) = 0;
    virtual void setFillColor(const Color4<unsigned char>& color) = 0;
    virtual Color4<unsigned char> getFillColor() = 0;
    virtual void setStrokeColor(const Color4<unsigned char>& color) = 0;
    virtual Color4<unsigned char> getStrokeColor() = 0;
    virtual void setLineWidth(float32 width) = 0;
    virtual float32 getLineWidth() = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<MapViewOverlay> SPMapViewOverlay;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
