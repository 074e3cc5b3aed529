#ifndef COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEWMARKER_H
#define COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEWMARKER_H

#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MapViewMarker.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class AbstractMapViewMarker
 A marker's values, as every platform keeps them: tag 0, coordinate 0 and 0,
 empty texts and image path, callout shown, no accessory button. The
 platform overrides the setters whose change its map must see. Main thread
 only.
*/
class AbstractMapViewMarker : public Object, public MapViewMarker {
    QPLX_CLASS_OBJECT
public:
    ~AbstractMapViewMarker() override;

    void setCoordinate(const location::Coordinate2D& coordinate) override;
    location::Coordinate2D getCoordinate() override;
    void setImagePath(const std::string& path) override;
    std::string getImagePath() override;
    void setTag(int32 tag) override;
    int32 getTag() override;
    void setTitle(const std::string& title) override;
    std::string getTitle() override;
    void setSubtitle(const std::string& subtitle) override;
    std::string getSubtitle() override;
    bool isCalloutShown() override;
    bool isAccessoryButtonShown() override;
    void setCalloutOptions(bool showCallout, bool showAccessoryButton) override;

protected:
    AbstractMapViewMarker();

private:
    int32 tag;
    location::Coordinate2D coordinate;
    std::string title;
    std::string subtitle;
    std::string imagePath;
    bool showCallout;
    bool showAccessoryButton;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
