#ifndef COM_TESSARINE_CORE_GUI_MAPVIEWMARKER_H
#define COM_TESSARINE_CORE_GUI_MAPVIEWMARKER_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/location/Coordinate2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MapViewMarker
 A pin on a map (MapView::addMarker): its place, an image (a pin when it has
 none or the image cannot be read), a callout with a title and a subtitle,
 and a tag its user keeps on it. Main thread only.
*/
class MapViewMarker {
public:
    virtual ~MapViewMarker();

    virtual void setCoordinate(const location::Coordinate2D& coordinate) = 0;
    virtual location::Coordinate2D getCoordinate() = 0;
    /*! The image file the marker is drawn with. */
    virtual void setImagePath(const std::string& path) = 0;
    virtual std::string getImagePath() = 0;
    /*! A number for the marker's user; the map never reads it. */
    virtual void setTag(int32 tag) = 0;
    virtual int32 getTag() = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string getTitle() = 0;
    virtual void setSubtitle(const std::string& subtitle) = 0;
    virtual std::string getSubtitle() = 0;
    /*! Whether a tap opens the callout; true at first. */
    virtual bool isCalloutShown() = 0;
    /*! Whether the callout has a detail button at its right; false at first. */
    virtual bool isAccessoryButtonShown() = 0;
    virtual void setCalloutOptions(bool showCallout, bool showAccessoryButton) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<MapViewMarker> SPMapViewMarker;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
