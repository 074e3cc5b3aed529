#ifndef PLATFORM_ADBANNERVIEW_H
#define PLATFORM_ADBANNERVIEW_H

#include <functional>
#include <memory>
#include <string>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class AdBannerView
 The ad network client's banner view, as a model: the ad unit and size it
 was made for (in points), its frame and centre (points), whether it is in
 the application's view, the size of its current ad content, the foreign
 view adopted as content, and whether an ad has loaded into it. Its
 creation and the calls that reach the network (refresh, adopting a view and
 the four custom-event reports) are told to its report, one line each
 ("banner 1: refresh"). Its delegate is held weakly and hears the view's
 callbacks. Main thread only.
*/
class AdBannerView {
public:
    struct Size {
        float32 width;
        float32 height;
    };
    struct Frame {
        float32 x;
        float32 y;
        float32 width;
        float32 height;
    };

    /*! What the view tells whoever shows it. */
    class Delegate {
    public:
        virtual ~Delegate();
        virtual void adViewDidLoadAd() = 0;
        virtual void adViewDidFailToLoadAd() = 0;
        virtual void willPresentModalView() = 0;
        virtual void didDismissModalView() = 0;
        /*! The network's server asks for the ad of the custom network of that name. */
        virtual void customEvent(const std::string& networkName) = 0;
    };

    /*! Hears one line per call that reaches the network; may be empty. */
    typedef std::function<void(const std::string& line)> Report;

    /*! Reports the creation: the number, the ad unit and the size. */
    AdBannerView(uint32 number, const std::string& adUnit, const Size& size, const Report& report);
    ~AdBannerView();

    AdBannerView(const AdBannerView&) = delete;
    AdBannerView& operator=(const AdBannerView&) = delete;

    uint32 getNumber() const;
    const std::string& getAdUnit() const;
    Size getRequestedSize() const;

    void setDelegate(const std::weak_ptr<Delegate>& delegate);
    /*! The delegate; empty when it was never set, was unset or is gone. */
    std::shared_ptr<Delegate> getDelegate() const;
    void setTestMode(bool on);
    bool isTestMode() const;

    /*! Asks the network for a new ad. */
    void refresh();

    Frame getFrame() const;
    void setFrame(const Frame& frame);
    /*! The frame's centre. */
    void getCenter(float32& x, float32& y) const;
    /*! Moves the frame so that its centre is (x, y). */
    void setCenter(float32 x, float32 y);

    bool isInView() const;
    void addToView();
    void removeFromView();

    /*! The size of the current ad content, in points: zero until an ad loaded. */
    Size getContentSize() const;
    /*! An ad arrived, of that content size. */
    void setLoaded(const Size& contentSize);
    bool isLoaded() const;

    /*! Takes a custom network's view as the ad content (only its identity is kept). */
    void setContentView(const void* view);
    const void* getContentView() const;

    /*! The reports of a custom network's ad, told to the network. */
    void customEventDidLoadAd();
    void customEventDidFailToLoadAd();
    void customEventActionWillBegin();
    void customEventActionDidEnd();

private:
    void tell(const std::string& call) const;

    const uint32 number;
    const std::string adUnit;
    const Size requestedSize;
    const Report report;
    std::weak_ptr<Delegate> delegate;
    bool testMode;
    Frame frame;
    bool inView;
    Size contentSize;
    bool loaded;
    const void* contentView;
};

} // namespace platform

#endif
