#ifndef COM_TESSARINE_SERVICE_AD_ABSTRACTCUSTOMAD_H
#define COM_TESSARINE_SERVICE_AD_ABSTRACTCUSTOMAD_H

#include <memory>

#include "com/tessarine/core/VoidPointer.h"
#include "com/tessarine/service/ad/AbstractAd.h"
#include "com/tessarine/service/ad/CustomAd.h"
#include "com/tessarine/service/ad/CustomAdListener.h"

namespace com {
namespace tessarine {
namespace service {
namespace ad {

/*!
 @class AbstractCustomAd
 The base of an ad a custom network serves, adopted by an ad of another
 network for one of its requests. It reports to its custom-ad listeners
 (customAdLoaded with an event carrying an AdInfo, customAdFailed,
 customAdActionBegan, customAdActionEnded), and a banner exposes its native
 view through getView. Listeners are told over a copy of the list. Main
 thread only.
*/
class AbstractCustomAd : public AbstractAd, public CustomAd {
    QPLX_CLASS_OBJECT
public:
    ~AbstractCustomAd() override;

    /*! Forgets every custom-ad listener too. */
    void release() override;
    /*! Appends listener unless it is there already. Throws NullPointerException for an empty one. */
    virtual void addCustomAdListener(const SPCustomAdListener& listener);
    virtual void removeCustomAdListener(const SPCustomAdListener& listener);

    /*! The custom ad's native view; null when it has none. */
    core::SPVoidPointer getView() const;

protected:
    AbstractCustomAd();

    void setView(const core::SPVoidPointer& view);

    /*! Tell every custom-ad listener, with an event whose source is this ad. */
    void notifyCustomAdLoaded(const SPAdInfo& info);
    void notifyCustomAdFailed();
    void notifyCustomAdActionBegan();
    void notifyCustomAdActionEnded();

private:
    core::util::ListenerList<CustomAdListener> customListeners;
    core::SPVoidPointer view;
};

typedef std::shared_ptr<AbstractCustomAd> SPAbstractCustomAd;

} // namespace ad
} // namespace service
} // namespace tessarine
} // namespace com

#endif
