#ifndef COM_TESSARINE_SERVICE_AD_AD_H
#define COM_TESSARINE_SERVICE_AD_AD_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/ad/AdInfo.h"
#include "com/tessarine/service/ad/AdListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class Ad
 An ad a service made: a banner or a full-screen ad. Its creator calls
 prepare once, right after construction; users add listeners and ask for
 ads with requestAd; release gives up the platform objects, any custom ad
 it adopted and every listener.
*/
class Ad {
public:
    /*! Creates the ad's platform objects (once, by its creator). */
    virtual void prepare() = 0;
    /*! Gives up the platform objects and any adopted custom ad, and forgets every listener. */
    virtual void release() = 0;
    virtual void addAdListener(const SPAdListener& listener) = 0;
    virtual void removeAdListener(const SPAdListener& listener) = 0;
    /*! What the last loaded ad reported; null until one loaded. */
    virtual SPAdInfo getAdInfo() = 0;
    /*! Asks the network for a new ad (a banner's replaces the one shown). */
    virtual void requestAd() = 0;

    virtual ~Ad();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<Ad> SPAd;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
