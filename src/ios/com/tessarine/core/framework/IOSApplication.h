#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_IOSAPPLICATION_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_IOSAPPLICATION_H

#include <memory>

#include "com/tessarine/core/framework/Application.h"

namespace platform {
class GLibMainContextSource;
class SimulatedAdClient;
} // namespace platform

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class QPLXUIApplicationDelegate;

/*!
 @class IOSApplication
 The application on this platform: it creates every platform object, ties
 init and end to the display link of the root view controller, and answers
 the screen size from the root view. Only the application delegate makes
 one; it owns it.
*/
class IOSApplication : public ::com::tessarine::core::framework::Application {
    QPLX_CLASS_OBJECT
public:
    /*! delegate is not owned: the delegate owns the application. */
    explicit IOSApplication(QPLXUIApplicationDelegate* delegate);
    ~IOSApplication() override;

    /*!
     Creates the platform objects in their fixed order (the scheduler before
     the audio system starts). First, in a window, web views are set up for
     real pages (WebKitGTK) when a display can be opened, before any script
     engine context exists; headless runs, and windows without a display for
     GTK, keep pages of scripts only.
    */
    void createPlatformLayer() override;
    /*! Application::init, then the display link starts. */
    void init(uint32 width, uint32 height) override;
    /*!
     The display link stops, then Application::end; then the audio system
     stops and the background calls end: later ones are refused, and those
     still running are waited for, at most
     IOSScheduler::BACKGROUND_CALLS_END_WAIT milliseconds.
    */
    void end() override;
    /*! Stores the period; a running display link restarts with the frame interval it asks for. */
    void setFrameInterval(float32 seconds) override;
    /*! The root view's size in points; the stored size without a view. */
    uint32 getWidth() override;
    uint32 getHeight() override;
    /*! The size in points times the GL view's content scale; 0 without a GL view. */
    uint32 getWidthInPixels() override;
    uint32 getHeightInPixels() override;
    /*! Makes the platform ask the root view controller's rotation questions again. */
    void forceOrientationUpdate() override;
    /*! The screen saver may start exactly when enabled is true (in a window). */
    void setAutoLockEnabled(bool enabled) override;

    QPLXUIApplicationDelegate* getUIApplicationDelegate() const;

    /*! Orders the stored width and height for the orientation: the larger first in landscape. */
    void adjustSizeToOrientation(bool landscape);

    /*! The ad network's client: a simulated one, which the simulation file's "ad" lines drive. */
    std::shared_ptr<::platform::SimulatedAdClient> getAdClient() const;
    /*! A new simulated ad client whose views' and controllers' lines are logged at INFO level, module "AdClient". */
    static std::shared_ptr<::platform::SimulatedAdClient> createAdClient();

private:
    QPLXUIApplicationDelegate* const delegate;
    const std::shared_ptr<::platform::SimulatedAdClient> adClient;
    // GLib's default context on the main loop, where real pages hear from WebKit; only when they are on.
    std::unique_ptr<::platform::GLibMainContextSource> glibSource;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
