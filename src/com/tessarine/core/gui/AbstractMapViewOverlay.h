#ifndef COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEWOVERLAY_H
#define COM_TESSARINE_CORE_GUI_ABSTRACTMAPVIEWOVERLAY_H

#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MapViewOverlay.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class AbstractMapViewOverlay
 An overlay's values, as every platform keeps them: no coordinates, fill
 colour (0, 230, 0, 255), stroke colour (0, 255, 0, 255), line width 1.
 Main thread only.
*/
class AbstractMapViewOverlay : public Object, public MapViewOverlay {
    QPLX_CLASS_OBJECT
public:
    ~AbstractMapViewOverlay() override;

    void addCoordinates(const std::vector<location::Coordinate2D>& coordinates) override;
    void setFillColor(const Color4<unsigned char>& color) override;
    Color4<unsigned char> getFillColor() override;
    void setStrokeColor(const Color4<unsigned char>& color) override;
    Color4<unsigned char> getStrokeColor() override;
    void setLineWidth(float32 width) override;
    float32 getLineWidth() override;

    /*! The coordinates so far, in order: what the platform builds its line from. */
    const std::vector<location::Coordinate2D>& getCoordinates() const;

protected:
    AbstractMapViewOverlay();

private:
    std::vector<location::Coordinate2D> coordinates;
    Color4<unsigned char> fillColor;
    Color4<unsigned char> strokeColor;
    float32 lineWidth;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
