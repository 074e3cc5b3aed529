#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEWMARKER_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMAPVIEWMARKER_H

#include <string>

#include "com/tessarine/core/Image.h"
#include "com/tessarine/core/gui/AbstractMapViewMarker.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSMapViewMarker
 The platform's marker. Setting the image path reads and decodes the image
 file at once; a file that cannot be read or decoded is logged (WARNING)
 and the marker is a pin. A marker is on one map at most (IOSMapView keeps
 the mark). Main thread only.
*/
class IOSMapViewMarker : public ::com::tessarine::core::gui::AbstractMapViewMarker {
    QPLX_CLASS_OBJECT
public:
    IOSMapViewMarker();
    ~IOSMapViewMarker() override;

    /*! Stores path, then loads the image file there (an empty path: no image). */
    void setImagePath(const std::string& path) override;

    /*! The image it is drawn with; empty when it is drawn as a pin. */
    ::com::tessarine::core::SPImage getImage() const;
    /*! Whether it is on a map now. */
    bool isAddedToMap() const;
    /*! Set by the map that takes it, cleared by the map that lets it go: IOSMapView only. */
    void setAddedToMap(bool added);

private:
    ::com::tessarine::core::SPImage image;
    bool addedToMap;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
