#ifndef COM_TESSARINE_SERVICE_AD_ADFULLSCREEN_H
#define COM_TESSARINE_SERVICE_AD_ADFULLSCREEN_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdFullScreen
 A full-screen ad, shown over everything until the user dismisses it.
*/
class AdFullScreen {
public:
    virtual void show() = 0;

    virtual ~AdFullScreen();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<AdFullScreen> SPAdFullScreen;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
