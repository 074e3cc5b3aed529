#ifndef COM_TESSARINE_SERVICE_AD_ADEVENT_H
#define COM_TESSARINE_SERVICE_AD_ADEVENT_H

#include <memory>

#include "com/tessarine/core/Event.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

class AdInfo;

/*!
 @class AdEvent
 What ad listeners are told: the ad (the event's source) and, for a ready
 ad, what it reported.
*/
class AdEvent : public core::Event {
    QPLX_CLASS_OBJECT
public:
    /*! Throws NullPointerException when source is empty. */
    explicit AdEvent(const core::SPObject& source);
    AdEvent(const core::SPObject& source, const std::shared_ptr<AdInfo>& adInfo);
    ~AdEvent() override;

    /*! The info the event carries; null when none. */
    std::shared_ptr<AdInfo> getAdInfo() const;

private:
    std::shared_ptr<AdInfo> adInfo;
};

typedef std::shared_ptr<AdEvent> SPAdEvent;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
