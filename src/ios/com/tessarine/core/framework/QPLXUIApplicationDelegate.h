#ifndef IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATIONDELEGATE_H
#define IOS_COM_TESSARINE_CORE_FRAMEWORK_QPLXUIAPPLICATIONDELEGATE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Types.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

class IOSApplication;
class QPLXGLUIView;
class QPLXTouchEventHandlingUIWindow;
class QPLXUIViewController;

/*!
 @class QPLXUIApplicationDelegate
 Where every notice of the application's life cycle enters the system. The
 first notice builds the shell (the application object, the root view
 controller and the GL view) and starts the application; each notice then
 becomes a listener notification or an application event. Main thread only.
*/
class QPLXUIApplicationDelegate {
public:
    /*! The screen the shell is built for. */
    struct Screen {
        bool headless = true;
        std::string title = "PevrixJS";
        uint32 width = 1024;
        uint32 height = 768;
        bool openGLES1Only = false;
        /*! In a window: the user answers the dialogs, in GTK's (else they wait to be answered). */
        bool userAnswersDialogs = false;
        /*! Headless: the WAV file the sound is written to; empty for none. */
        std::string audioOutput;
    };

    explicit QPLXUIApplicationDelegate(const Screen& screen);
    /*!
     An application still started (a run that failed on the way never ended
     it) is ended first, while the GL view and the view controller that its
     services may reach still exist.
    */
    ~QPLXUIApplicationDelegate();

    QPLXUIApplicationDelegate(const QPLXUIApplicationDelegate&) = delete;
    QPLXUIApplicationDelegate& operator=(const QPLXUIApplicationDelegate&) = delete;

    /*!
     Builds the shell once: the application (published as the single
     application), the root view controller, the GL view, then init with the
     screen's size; then the GL view is laid out, which tells the listeners
     the drawable's size (event 11). A failure is logged and thrown as
     IllegalStateException with the same text.
    */
    void internalInitialization();

    /*!
     Hosts the shell around an application and view controller made by the
     caller (the application made with this delegate), instead of building
     it: both are kept and the application becomes the single application.
    */
    void initWithIOSApplication(const std::shared_ptr<IOSApplication>& application,
                                const std::shared_ptr<QPLXUIViewController>& controller);

    /*!
     Replaces the GL view (nothing when it is the current one), in the window
     too; when the
     application draws through the GL context, the context forwards to the
     new view's renderer from then on (to none for an empty view).
    */
    void setQPLXGLUIView(const std::shared_ptr<QPLXGLUIView>& view);

    /*! The program has started: applicationLaunched. */
    void applicationDidFinishLaunching();
    /*! The window lost the focus: applicationDeactivating. */
    void applicationWillResignActive();
    /*! The window was minimised: applicationSuspended, then the display link stops. */
    void applicationDidEnterBackground();
    /*! The window comes back: applicationActivatingFromSuspension. */
    void applicationWillEnterForeground();
    /*! The window is active: the display link starts, then applicationActivated. */
    void applicationDidBecomeActive();
    /*! The program ends: applicationFinished, then the application's end; the delegate lets it go. */
    void applicationWillTerminate();
    /*! Application event 17. */
    void applicationDidReceiveMemoryWarning();
    /*! The drawable's size changed: the GL view fits itself and tells the application. */
    void viewDidResize();

    /*!
     Asks the decision maker whether the application opens url (decision 4,
     with "urlString", and "applicationId" and "annotation" when given); true
     only for a type-1 answer holding a true Boolean. A type-1 answer of
     another kind throws IllegalArgumentException. The annotation is passed
     on, never owned or read.
    */
    bool openURL(const std::string& url, const std::string& sourceApplication, void* annotation = nullptr);

    /*!
     The platform mask of the orientations any window may take: all four (30)
     on a tablet, all but upside down (26) otherwise, the device model
     deciding. The decision maker is not asked: the view controller does that.
    */
    uint32 supportedInterfaceOrientationsForWindow() const;

    /*! The screen the shell is built for. */
    const Screen& getScreen() const;

    std::shared_ptr<IOSApplication> getIOSApplication() const;
    std::shared_ptr<QPLXGLUIView> getQPLXGLUIView() const;
    std::shared_ptr<QPLXUIViewController> getQPLXUIViewController() const;
    /*! The application window, which the GL view fills; there from the delegate's start. */
    std::shared_ptr<QPLXTouchEventHandlingUIWindow> getWindow() const;

private:
    const Screen screen;
    const std::shared_ptr<QPLXTouchEventHandlingUIWindow> window;
    std::shared_ptr<IOSApplication> iosApplication;
    std::shared_ptr<QPLXGLUIView> qplxGLUIView;
    std::shared_ptr<QPLXUIViewController> qplxUIViewController;
};

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
