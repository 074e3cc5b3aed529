#ifndef COM_TESSARINE_SERVICE_AD_ADLISTENER_H
#define COM_TESSARINE_SERVICE_AD_ADLISTENER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/ad/AdEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AdListener
 Hears an ad being shown, hidden or becoming ready. Main thread only.
*/
class AdListener {
public:
    virtual void onAdShown(const SPAdEvent& event) = 0;
    virtual void onAdHidden(const SPAdEvent& event) = 0;
    virtual void onAdReady(const SPAdEvent& event) = 0;

    virtual ~AdListener();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<AdListener> SPAdListener;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
