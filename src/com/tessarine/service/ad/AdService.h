#ifndef COM_TESSARINE_SERVICE_AD_ADSERVICE_H
#define COM_TESSARINE_SERVICE_AD_ADSERVICE_H

#include <memory>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/ad/Ad.h"
#include "com/tessarine/service/ad/AdBanner.h"
#include "com/tessarine/service/ad/AdFullScreen.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdService
 Makes and releases ads. What a params dictionary holds, and what null
 params mean, belong to each service.
*/
class AdService {
public:
    virtual SPAdFullScreen createAdFullScreen(const core::SPDictionary& params) = 0;
    virtual SPAdBanner createAdBanner(const core::SPDictionary& params) = 0;
    virtual void releaseAd(const SPAd& ad) = 0;

    virtual ~AdService();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<AdService> SPAdService;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
