/*
 * Turns life-cycle calls into notifications to the application, and builds the shell they need
 * when the first one arrives. Each notice goes through internalInitialization first, so whichever
 * comes first finds an application; a host can supply its own instead through
 * initWithIOSApplication. The application pointer is the shared state that tells whether a shell
 * exists: building or hosting sets it, applicationWillTerminate clears it. Activation and
 * suspension also start and stop the view controller's frames. The GL view is optional, so it is
 * tested before a method is called on it.
 */
#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"

#include <exception>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/VoidPointer.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/IOSSystemInfo.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "ios/com/tessarine/core/util/IOSGLContext.h"
#include "platform/GLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::ApplicationEvent;

namespace {

// The platform's masks of window orientations.
const uint32 ALL_ORIENTATIONS = 30;
// The full mask is 2 + 4 + 8 + 16 = 30; leaving out the 4 for upside down gives 26. These are the
// same bits that platformMaskOf produces in the view controller.
const uint32 ALL_BUT_UPSIDE_DOWN = 26;

} // namespace

QPLXUIApplicationDelegate::QPLXUIApplicationDelegate(const Screen& screen)
    : screen(screen), window(std::make_shared<QPLXTouchEventHandlingUIWindow>()) {
}

QPLXUIApplicationDelegate::~QPLXUIApplicationDelegate() {
    // The application's own destructor would end it only after the view, and the renderer its GL context points
    // to, had gone.
    if (!iosApplication || !iosApplication->isInitialized()) {
        // After applicationWillTerminate the pointer is empty, so a normal ending is not repeated
        // here.
        return;
    }
    // An exception that left a destructor would terminate the program, so both handlers log and
    // swallow it.
    try {
        iosApplication->end();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("Ending the application: %s", e.what());
    } catch (...) {
        QPLX_LOG_ERROR("Ending the application: %s", "an exception of an unknown type");
    }
}

const QPLXUIApplicationDelegate::Screen& QPLXUIApplicationDelegate::getScreen() const {
    return screen;
}

void QPLXUIApplicationDelegate::internalInitialization() {
    // The application pointer is the "already built" mark, which makes this cheap to call at the
    // head of every notice.
    if (iosApplication) {
        return;
    }
    try {
        iosApplication = std::make_shared<IOSApplication>(this);
        IOSApplication::setInstance(iosApplication);
        qplxUIViewController = std::make_shared<QPLXUIViewController>(iosApplication);
        // In any other graphics mode no GL view is made and the pointer stays empty.
        if (IOSApplication::getGraphicsMode() == 1) {
            QPLXGLRenderer::SurfaceRequest request;
            request.headless = screen.headless;
            request.title = screen.title;
            request.width = screen.width;
            request.height = screen.height;
            qplxGLUIView = QPLXGLUIView::create(request, screen.openGLES1Only, iosApplication);
            window->didAddSubview(qplxGLUIView);
            // A missing surface is not a failure of the start: the application is still
            // initialised and runs without a view.
            if (!qplxGLUIView) {
                QPLX_LOG_ERROR("Neither an OpenGL ES 2.0 nor a 1.1 surface could be made: nothing will be drawn.");
            }
        }
        iosApplication->setAutoLockEnabled(false);
        iosApplication->init(screen.width, screen.height);
        if (qplxGLUIView) {
            // The view is shown now, and its first layout tells the services the drawable's size.
            qplxGLUIView->layoutSubviews();
        }
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("%s", e.what());
        // Callers get one exception type with the original text; the type of the original
        // exception is lost.
        throw ::com::tessarine::core::IllegalStateException(e.what());
    }
}

// Setting the application here makes internalInitialization return at once. Its other steps (the
// auto-lock setting, init, making the GL view and its first layout) are therefore not done by this
// class for a hosted shell.
void QPLXUIApplicationDelegate::initWithIOSApplication(const std::shared_ptr<IOSApplication>& application,
                                                       const std::shared_ptr<QPLXUIViewController>& controller) {
    qplxUIViewController = controller;
    iosApplication = application;
    IOSApplication::setInstance(iosApplication);
}

void QPLXUIApplicationDelegate::setQPLXGLUIView(const std::shared_ptr<QPLXGLUIView>& view) {
    if (view == qplxGLUIView) {
        return;
    }
    // The window hears of the removal before the assignment below, which may release the last
    // reference to the old view.
    window->willRemoveSubview(qplxGLUIView);
    qplxGLUIView = view;
    window->didAddSubview(view);
    if (iosApplication && IOSApplication::getGraphicsMode() == 1) {
        // The view may be set before there is an application, and the GL context may be missing or
        // of another kind; in those cases there is no renderer to redirect.
        if (const auto context = std::dynamic_pointer_cast<::ios::com::tessarine::core::util::IOSGLContext>(
                iosApplication->getGLContext())) {
            context->setRenderer(view ? view->getQPKGLRenderer() : nullptr);
        }
    }
}

void QPLXUIApplicationDelegate::applicationDidFinishLaunching() {
    internalInitialization();
    iosApplication->notifyApplicationLaunched(SPObject());
}

void QPLXUIApplicationDelegate::applicationWillResignActive() {
    internalInitialization();
    iosApplication->notifyApplicationDeactivating(SPObject());
}

void QPLXUIApplicationDelegate::applicationDidEnterBackground() {
    internalInitialization();
    // Listeners are told while the frames still run; the surface is finished after that, and the
    // display link is stopped last.
    iosApplication->notifyApplicationSuspended(SPObject());
    if (qplxGLUIView) {
        qplxGLUIView->getQPKGLRenderer()->getSurface().finish();
    }
    qplxUIViewController->stop();
}

// The frames stay stopped here: applicationDidBecomeActive is what starts them again.
void QPLXUIApplicationDelegate::applicationWillEnterForeground() {
    internalInitialization();
    iosApplication->notifyApplicationActivatingFromSuspension(SPObject());
}

void QPLXUIApplicationDelegate::applicationDidBecomeActive() {
    internalInitialization();
    // Started before the notification, so that listeners hear of the activation with the frames
    // already running, if the frame interval allows any.
    qplxUIViewController->start();
    iosApplication->notifyApplicationActivated(SPObject());
}

void QPLXUIApplicationDelegate::applicationWillTerminate() {
    internalInitialization();
    iosApplication->notifyApplicationFinished(SPObject());
    iosApplication->end();
    // This drops only the delegate's own reference; the view controller holds another. It has to
    // be the last notice, since a later one would find no application and build a new shell.
    iosApplication.reset();
}

void QPLXUIApplicationDelegate::applicationDidReceiveMemoryWarning() {
    internalInitialization();
    iosApplication->notifyApplicationEvent(ApplicationEvent::MEMORY_WARNING, SPObject());
}

void QPLXUIApplicationDelegate::viewDidResize() {
    internalInitialization();
    if (qplxGLUIView) {
        qplxGLUIView->layoutSubviews();
    }
}

bool QPLXUIApplicationDelegate::openURL(const std::string& url, const std::string& sourceApplication,
                                        void* annotation) {
    internalInitialization();
    const ::com::tessarine::core::SPDictionary question = ::com::tessarine::core::Dictionary::New();
    question->put("urlString", ::com::tessarine::core::String::New(url));
    // An absent source or annotation leaves its key out, rather than storing an empty value.
    if (!sourceApplication.empty()) {
        question->put("applicationId", ::com::tessarine::core::String::New(sourceApplication));
    }
    if (annotation != nullptr) {
        question->put("annotation", std::make_shared<::com::tessarine::core::VoidPointer>(annotation));
    }
    const auto response = iosApplication->makeADecision(
        std::make_shared<::com::tessarine::core::framework::ApplicationDecisionMakerData>(4, question));
    if (!response || response->getType() != 1) {
        return false;
    }
    // The cast gives null for missing data as well as for another type, so both throw below.
    // Unlike the rotation questions, which take any Number, this one insists on a Boolean and lets
    // the exception reach the caller.
    const auto answer = std::dynamic_pointer_cast<::com::tessarine::core::Boolean>(response->getData());
    if (!answer) {
        QPLX_THROW(::com::tessarine::core::IllegalArgumentException,
                   "The decision maker returned an object that is not a boolean.");
    }
    return answer->boolValue();
}

uint32 QPLXUIApplicationDelegate::supportedInterfaceOrientationsForWindow() const {
    return IOSSystemInfo::isIPad(IOSSystemInfo::getDeviceModel()) ? ALL_ORIENTATIONS : ALL_BUT_UPSIDE_DOWN;
}

// Empty before the first notice or hosting, and again after applicationWillTerminate.
std::shared_ptr<IOSApplication> QPLXUIApplicationDelegate::getIOSApplication() const {
    return iosApplication;
}

std::shared_ptr<QPLXGLUIView> QPLXUIApplicationDelegate::getQPLXGLUIView() const {
    return qplxGLUIView;
}

std::shared_ptr<QPLXUIViewController> QPLXUIApplicationDelegate::getQPLXUIViewController() const {
    return qplxUIViewController;
}

std::shared_ptr<QPLXTouchEventHandlingUIWindow> QPLXUIApplicationDelegate::getWindow() const {
    return window;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
