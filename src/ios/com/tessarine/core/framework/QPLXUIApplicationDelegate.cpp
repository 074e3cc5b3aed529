#include "ios/com/tessarine/core/framework/QPLXUIApplicationDelegate.h"

#include <exception>

#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerData.h"
#include "com/tessarine/core/framework/ApplicationDecisionMakerResponse.h"
#include "ios/com/tessarine/core/framework/IOSApplication.h"
#include "ios/com/tessarine/core/framework/QPLXGLUIView.h"
#include "ios/com/tessarine/core/framework/QPLXUIViewController.h"
#include "platform/GLSurface.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace framework {

using ::com::tessarine::core::SPObject;
using ::com::tessarine::core::framework::ApplicationEvent;

QPLXUIApplicationDelegate::QPLXUIApplicationDelegate(const Screen& screen) : screen(screen) {
}

QPLXUIApplicationDelegate::~QPLXUIApplicationDelegate() = default;

void QPLXUIApplicationDelegate::internalInitialization() {
    if (iosApplication) {
        return;
    }
    try {
        iosApplication = std::make_shared<IOSApplication>(this);
        IOSApplication::setInstance(iosApplication);
        qplxUIViewController = std::make_shared<QPLXUIViewController>(iosApplication);
        if (IOSApplication::getGraphicsMode() == 1) {
            QPLXGLRenderer::SurfaceRequest request;
            request.headless = screen.headless;
            request.title = screen.title;
            request.width = screen.width;
            request.height = screen.height;
            qplxGLUIView = QPLXGLUIView::create(request, screen.openGLES1Only, iosApplication);
            if (!qplxGLUIView) {
                QPLX_LOG_ERROR("Neither an OpenGL ES 2.0 nor a 1.1 surface could be made: nothing will be drawn.");
            }
        }
        iosApplication->setAutoLockEnabled(false);
        iosApplication->init(screen.width, screen.height);
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR("%s", e.what());
        throw ::com::tessarine::core::IllegalStateException(e.what());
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
    iosApplication->notifyApplicationSuspended(SPObject());
    if (qplxGLUIView) {
        qplxGLUIView->getQPKGLRenderer()->getSurface().finish();
    }
    qplxUIViewController->stop();
}

void QPLXUIApplicationDelegate::applicationWillEnterForeground() {
    internalInitialization();
    iosApplication->notifyApplicationActivatingFromSuspension(SPObject());
}

void QPLXUIApplicationDelegate::applicationDidBecomeActive() {
    internalInitialization();
    qplxUIViewController->start();
    iosApplication->notifyApplicationActivated(SPObject());
}

void QPLXUIApplicationDelegate::applicationWillTerminate() {
    internalInitialization();
    iosApplication->notifyApplicationFinished(SPObject());
    iosApplication->end();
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

bool QPLXUIApplicationDelegate::openURL(const std::string& url, const std::string& sourceApplication) {
    internalInitialization();
    const ::com::tessarine::core::SPDictionary question = ::com::tessarine::core::Dictionary::New();
    question->put("urlString", ::com::tessarine::core::String::New(url));
    if (!sourceApplication.empty()) {
        question->put("applicationId", ::com::tessarine::core::String::New(sourceApplication));
    }
    const auto response = iosApplication->makeADecision(
        std::make_shared<::com::tessarine::core::framework::ApplicationDecisionMakerData>(4, question));
    if (!response || response->getType() != 1) {
        return false;
    }
    const auto answer = std::dynamic_pointer_cast<::com::tessarine::core::Boolean>(response->getData());
    if (!answer) {
        QPLX_THROW(::com::tessarine::core::IllegalArgumentException,
                   "The decision maker returned an object that is not a boolean.");
    }
    return answer->boolValue();
}

std::shared_ptr<IOSApplication> QPLXUIApplicationDelegate::getIOSApplication() const {
    return iosApplication;
}

std::shared_ptr<QPLXGLUIView> QPLXUIApplicationDelegate::getQPLXGLUIView() const {
    return qplxGLUIView;
}

std::shared_ptr<QPLXUIViewController> QPLXUIApplicationDelegate::getQPLXUIViewController() const {
    return qplxUIViewController;
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
