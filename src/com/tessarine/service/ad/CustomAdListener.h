#ifndef COM_TESSARINE_SERVICE_AD_CUSTOMADLISTENER_H
#define COM_TESSARINE_SERVICE_AD_CUSTOMADLISTENER_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/service/ad/AdEvent.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class CustomAdListener
 Hears an ad served by a custom network: its action beginning and ending,
 its load and its failure. The event's source is the custom ad.
*/
class CustomAdListener {
public:
    virtual void customAdActionBegan(const SPAdEvent& event) = 0;
    virtual void customAdActionEnded(const SPAdEvent& event) = 0;
    virtual void customAdLoaded(const SPAdEvent& event) = 0;
    virtual void customAdFailed(const SPAdEvent& event) = 0;

    virtual ~CustomAdListener();

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<CustomAdListener> SPCustomAdListener;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
