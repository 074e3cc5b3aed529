#ifndef PLATFORM_ADINTERSTITIAL_H
#define PLATFORM_ADINTERSTITIAL_H

#include <functional>
#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class AdInterstitial
 The ad network client's interstitial controller, as a model: the ad unit
 it serves and whether an ad is ready. Presenting uses the ready ad up. Its
 creation and the calls that reach the network (load, present and the three
 custom-event reports) are told to its report, one line each ("fullscreen 1:
 load"). Its delegate is held weakly and hears the controller's callbacks.
 Main thread only.
*/
class AdInterstitial {
public:
    /*! What the controller tells whoever shows its ads. */
    class Delegate {
    public:
        virtual ~Delegate();
        virtual void interstitialDidLoadAd() = 0;
        virtual void interstitialDidFailToLoadAd() = 0;
        virtual void interstitialWillAppear() = 0;
        virtual void interstitialDidAppear() = 0;
        virtual void interstitialWillDisappear() = 0;
        virtual void interstitialDidDisappear() = 0;
        virtual void interstitialDidExpire() = 0;
        /*! The network's server asks for the ad of the custom network of that name. */
        virtual void customEvent(const std::string& networkName) = 0;
    };

    /*! Hears one line per call that reaches the network; may be empty. */
    typedef std::function<void(const std::string& line)> Report;

    /*! Reports the creation: the number and the ad unit. */
    AdInterstitial(uint32 number, const std::string& adUnit, const Report& report);
    ~AdInterstitial();

    AdInterstitial(const AdInterstitial&) = delete;
    AdInterstitial& operator=(const AdInterstitial&) = delete;

    uint32 getNumber() const;
    const std::string& getAdUnit() const;

    void setDelegate(const std::weak_ptr<Delegate>& delegate);
    /*! The delegate; empty when it was never set, was unset or is gone. */
    std::shared_ptr<Delegate> getDelegate() const;

    /*! Asks the network for an ad. */
    void loadAd();
    bool isReady() const;
    void setReady(bool ready);
    /*! Presents the ready ad, which is then used up. */
    void present();

    /*! The reports of a custom network's ad, told to the network. */
    void customEventDidLoadAd();
    void customEventDidFailToLoadAd();
    void customEventActionWillBegin();

private:
    void tell(const std::string& call) const;

    const uint32 number;
    const std::string adUnit;
    const Report report;
    std::weak_ptr<Delegate> delegate;
    bool ready;
};

} // namespace platform

#endif
