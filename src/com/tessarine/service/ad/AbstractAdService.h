#ifndef COM_TESSARINE_SERVICE_AD_ABSTRACTADSERVICE_H
#define COM_TESSARINE_SERVICE_AD_ABSTRACTADSERVICE_H

#include <memory>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/service/ad/Ad.h"
#include "com/tessarine/service/ad/AdService.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AbstractAdService
 The base of every ad service: it keeps the ads it made and has not
 released, in creation order, and releases them all when it ends. Main
 thread only.
*/
class AbstractAdService : public core::Object, public AdService, public core::framework::Service {
    QPLX_CLASS_OBJECT
public:
    ~AbstractAdService() override;

    /*! Releases every ad in creation order, then forgets them. */
    void end() override;

    /*! Appends ad unless the same ad is there already. Throws NullPointerException for an empty one. */
    void add(const SPAd& ad);
    /*!
     Releases ad and forgets it when it is one of this service's; does
     nothing otherwise. Throws NullPointerException for an empty one.
    */
    void remove(const SPAd& ad);

    /*! The ads kept, in creation order. */
    const std::vector<SPAd>& getAds() const;

protected:
    AbstractAdService();

private:
    std::vector<SPAd> ads;
};

typedef std::shared_ptr<AbstractAdService> SPAbstractAdService;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
