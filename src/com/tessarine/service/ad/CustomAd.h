#ifndef COM_TESSARINE_SERVICE_AD_CUSTOMAD_H
#define COM_TESSARINE_SERVICE_AD_CUSTOMAD_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class CustomAd
 An ad served by a custom network. What the system calls of it is
 AbstractCustomAd's.
*/
class CustomAd {
public:
    virtual ~CustomAd();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<CustomAd> SPCustomAd;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
