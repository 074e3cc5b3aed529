#ifndef COM_TESSARINE_SERVICE_AD_ABSTRACTAD_H
#define COM_TESSARINE_SERVICE_AD_ABSTRACTAD_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/util/ListenerList.h"
#include "com/tessarine/service/ad/Ad.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AbstractAd
 The base of every ad: its listeners, each once in the order they came, and
 what its last loaded ad reported. Subclasses make the platform objects
 (prepare), ask for ads (requestAd) and report through the notify helpers.
 Listeners are told over a copy of the list, so a listener may remove
 itself, add others or release the ad while it is told. Main thread only.
*/
class AbstractAd : public core::Object, public Ad {
    QPLX_CLASS_OBJECT
public:
    ~AbstractAd() override;

    /*! Forgets every listener; subclasses give up their platform objects first, then call this. */
    void release() override;
    /*! Appends listener unless it is there already. Throws NullPointerException for an empty one. */
    void addAdListener(const SPAdListener& listener) override;
    /*! Removes listener; nothing when it is not there. */
    void removeAdListener(const SPAdListener& listener) override;
    SPAdInfo getAdInfo() override;

protected:
    AbstractAd();

    /*! Tells every listener that the ad was shown (an event without info). */
    void notifyAdShown();
    /*! Tells every listener that the ad was hidden (an event without info). */
    void notifyAdHidden();
    /*! Keeps info as the ad's, then tells every listener that the ad is ready with it. */
    void notifyAdReady(const SPAdInfo& info);

    /*! Calls operation with event on each of listeners, as they are now, in order. */
    template <typename Listener>
    static void tell(const core::util::ListenerList<Listener>& listeners, void (Listener::*operation)(const SPAdEvent&),
                     const SPAdEvent& event) {
        for (const std::shared_ptr<Listener>& listener : listeners.getCopy()) {
            (listener.get()->*operation)(event);
        }
    }

private:
    core::util::ListenerList<AdListener> listeners;
    SPAdInfo adInfo;
};

typedef std::shared_ptr<AbstractAd> SPAbstractAd;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
