#ifndef COM_TESSARINE_CORE_GUI_MAPVIEWLISTENER_H
#define COM_TESSARINE_CORE_GUI_MAPVIEWLISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

class MapView;

/*!
 @class MapViewListener
 Told when a map starts loading its tiles, finishes, or fails, on the main
 thread.
*/
class MapViewListener {
public:
    virtual ~MapViewListener();

    virtual void mapWillStartLoading(const std::shared_ptr<MapView>& mapView) = 0;
    virtual void mapDidFinishLoading(const std::shared_ptr<MapView>& mapView) = 0;
    virtual void mapDidFailLoading(const std::shared_ptr<MapView>& mapView, const SPError& error) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<MapViewListener> SPMapViewListener;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
