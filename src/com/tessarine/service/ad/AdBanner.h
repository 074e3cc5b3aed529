#ifndef COM_TESSARINE_SERVICE_AD_ADBANNER_H
#define COM_TESSARINE_SERVICE_AD_ADBANNER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/Rectangle.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdBanner
 A banner: an ad shown in a rectangle of the screen, in device pixels
 (screen points times the screen scale).
*/
class AdBanner {
public:
    virtual void setRectangle(const core::Rectangle& rectangle) = 0;
    virtual core::Rectangle getRectangle() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    virtual ~AdBanner();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<AdBanner> SPAdBanner;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
