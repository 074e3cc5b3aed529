/*
 * Builds the platform's dialogs, web views and map objects behind their shared interfaces. Each
 * dialog made here receives the creator's one queue, which is how an answer given through
 * getOpenDialogs reaches it. The constructor's flags are fixed for the creator's life and decide
 * how its dialogs are shown and answered; web views and map objects do not depend on them.
 */
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSMapView.h"
#include "ios/com/tessarine/core/gui/IOSMapViewMarker.h"
#include "ios/com/tessarine/core/gui/IOSMapViewOverlay.h"
#include "ios/com/tessarine/core/gui/IOSMessageBox.h"
#include "ios/com/tessarine/core/gui/IOSProgressDialog.h"
#include "ios/com/tessarine/core/gui/IOSTextDialog.h"
#include "ios/com/tessarine/core/gui/IOSWebView.h"
#include "platform/MainLoop.h"

// Not an Object, so the registry could not hand one out as an object.
QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSGUICreator)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

using namespace ::com::tessarine::core::gui;

// With both flags false, message boxes get the QUEUE answerer.
IOSGUICreator::IOSGUICreator() : IOSGUICreator(false, false) {
}

IOSGUICreator::IOSGUICreator(bool userAnswers, bool nativeDialogs, const std::string& noDialogsBecause)
    : openDialogs(std::make_shared<IOSDialogQueue>()), userAnswers(userAnswers), nativeDialogs(nativeDialogs),
      noDialogsBecause(noDialogsBecause) {
}

IOSGUICreator::~IOSGUICreator() = default;

SPProgressDialog IOSGUICreator::createProgressDialog() {
    return std::make_shared<IOSProgressDialog>(platform::MainLoop::getMain(), openDialogs, nativeDialogs);
}

SPTextDialog IOSGUICreator::createTextDialog() {
    return std::make_shared<IOSTextDialog>(openDialogs, nativeDialogs);
}

SPMessageBox IOSGUICreator::createMessageBox(const std::string& title, const std::string& message,
                                             const SPMessageBoxListener& listener, int32 kind, const std::string& text1,
                                             const std::string& text2, const std::string& text3) {
    // Without userAnswers the result is QUEUE whatever nativeDialogs says. With it, nativeDialogs
    // true gives USER and false gives NOBODY.
    const IOSMessageBox::Answerer answerer = !userAnswers    ? IOSMessageBox::QUEUE
                                             : nativeDialogs ? IOSMessageBox::USER
                                                             : IOSMessageBox::NOBODY;
    const auto box = std::make_shared<IOSMessageBox>(title, message, kind, text1, text2, text3, openDialogs, answerer,
                                                     noDialogsBecause);
    // A null listener is allowed and simply not registered, so the box can be made without one.
    if (listener) {
        box->addMessageBoxListener(listener);
    }
    return box;
}

SPWebView IOSGUICreator::createWebView() {
    const auto view = std::make_shared<IOSWebView>();
    // init runs after the shared pointer owns the view, and before the caller sees it.
    view->init();
    return view;
}

SPMapView IOSGUICreator::createMapView() {
    return std::make_shared<IOSMapView>();
}

SPMapViewMarker IOSGUICreator::createMapViewMarker() {
    return std::make_shared<IOSMapViewMarker>();
}

SPMapViewOverlay IOSGUICreator::createMapViewOverlay() {
    return std::make_shared<IOSMapViewOverlay>();
}

// Hands out the queue itself, not a copy: the holder sees dialogs opened later, and the queue may
// outlive the creator.
std::shared_ptr<IOSDialogQueue> IOSGUICreator::getOpenDialogs() const {
    return openDialogs;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
