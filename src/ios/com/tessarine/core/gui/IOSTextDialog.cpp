/*
 * Puts up a text prompt, logs it, and leads its answer to the listeners. show copies the text into
 * fieldText, the working copy that both fillTextField and GTK's dialog write to; only an accepted
 * answer is stored back as the text. A click in the native dialog is posted to the main loop and
 * reaches answerNatively, which drops it unless that showing is still open and otherwise ends in
 * pressButton, as an answer through the queue does.
 */
#include "ios/com/tessarine/core/gui/IOSTextDialog.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "platform/GtkTextDialog.h"
#include "platform/MainLoop.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSTextDialog)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSTextDialog::IOSTextDialog() : IOSTextDialog(nullptr) {
}

IOSTextDialog::IOSTextDialog(const std::shared_ptr<IOSDialogQueue>& openDialogs) : IOSTextDialog(openDialogs, false) {
}

IOSTextDialog::IOSTextDialog(const std::shared_ptr<IOSDialogQueue>& openDialogs, bool nativeDialog)
    : openDialogs(openDialogs), shown(false), nativeDialog(nativeDialog), showings(0) {
}

IOSTextDialog::~IOSTextDialog() = default;

void IOSTextDialog::show() {
    if (shown) {
        return;
    }
    shown = true;
    fieldText = getText();
    logShown(getKindName(), getTitle(), getMessage(), getButtonTexts(),
             "text \"" + fieldText + "\", keyboard " + std::to_string(getShownKeyboardType()) + ", return key " +
                 std::to_string(getShownReturnKeyType()));
    // Null when no shared pointer owns the dialog: it is then logged and counts as open, but is
    // neither queued nor shown natively.
    const std::shared_ptr<IOSTextDialog> self = std::dynamic_pointer_cast<IOSTextDialog>(weak_from_this().lock());
    const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock();
    if (self && queue) {
        queue->add(self);
    }
    // Counted before the native dialog is made, which takes the number as its serial.
    ++showings;
    if (self && nativeDialog) {
        showNativeDialog(self);
    }
}

void IOSTextDialog::showNativeDialog(const std::shared_ptr<IOSTextDialog>& self) {
    platform::GtkDialogToolkit::TextContent content;
    content.title = getTitle();
    content.message = getMessage();
    content.text = fieldText;
    content.cancelText = getCancelButtonText();
    content.acceptText = getAcceptButtonText();
    content.keyboardType = getShownKeyboardType();
    // Weak, as the dialog owns the window that keeps this listener: a shared pointer would hold
    // both alive for good.
    const std::weak_ptr<IOSTextDialog> weakSelf = self;
    const uint32 serial = showings;
    // The listeners hear the answer on a later pass, outside GTK's handling of the click or key.
    nativeWindow.reset(new platform::GtkTextDialog(content, [weakSelf, serial](bool accepted, const std::string& text) {
        platform::MainLoop::getMain().post([weakSelf, serial, accepted, text]() {
            if (const std::shared_ptr<IOSTextDialog> dialog = weakSelf.lock()) {
                dialog->answerNatively(serial, accepted, text);
            }
        });
    }));
}

void IOSTextDialog::answerNatively(uint32 serial, bool accepted, const std::string& text) {
    // Dismissed, or dismissed and shown anew, since the user answered: that answer is for nobody.
    if (!shown || serial != showings) {
        return;
    }
    // Window and queue entry go before pressButton: a listener may show the dialog again, and a
    // later clean-up would remove that new showing.
    nativeWindow.reset();
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        queue->remove(this);
    }
    QPLX_LOG_INFO_MODULE("GUI", "%s \"%s\": %s", getKindName(), getDialogTitle(),
                         accepted ? "accepted with \"" + text + "\"" : std::string("cancelled"));
    if (accepted) {
        fieldText = text;
    }
    pressButton(accepted ? 1 : 0);
}

void IOSTextDialog::dismiss() {
    if (!shown) {
        return;
    }
    // The listeners hear nothing of a dismissal; an answer already posted finds shown false and is
    // dropped.
    shown = false;
    nativeWindow.reset();
    QPLX_LOG_INFO_MODULE("GUI", "Text dialog \"%s\" dismissed", getDialogTitle());
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        queue->remove(this);
    }
}

bool IOSTextDialog::isShown() const {
    return shown;
}

int32 IOSTextDialog::getShownKeyboardType() {
    const int32 type = getKeyboardType();
    // 9 is kept; 10 or -1 gives 0.
    return type >= 0 && type <= LAST_KEYBOARD_TYPE ? type : 0;
}

int32 IOSTextDialog::getShownReturnKeyType() const {
    const int32 type = getReturnKeyType();
    // 10 is kept; 11 or -1 gives 9, the done key.
    return type >= 0 && type <= LAST_RETURN_KEY_TYPE ? type : DONE_RETURN_KEY_TYPE;
}

std::string IOSTextDialog::getKindName() const {
    return "Text dialog";
}

std::string IOSTextDialog::getDialogTitle() {
    return getTitle();
}

std::string IOSTextDialog::getDialogMessage() {
    return getMessage();
}

std::vector<std::string> IOSTextDialog::getButtonTexts() {
    return {getCancelButtonText(), getAcceptButtonText()};
}

void IOSTextDialog::pressButton(int32 index) {
    // Cleared before the listeners are called, so that one of them can show the dialog again at
    // once.
    shown = false;
    if (index != 0) {
        // Stored first: a listener that reads the text gets the accepted one.
        setText(fieldText);
        callOutside("A listener of the text dialog '" + getDialogTitle() + "'",
                    [this]() { notifyTextDialogListenersFinished(); });
    } else {
        cancel();
    }
}

void IOSTextDialog::cancel() {
    shown = false;
    callOutside("A listener of the text dialog '" + getDialogTitle() + "'",
                [this]() { notifyTextDialogListenersCancelled(); });
}

bool IOSTextDialog::hasTextField() const {
    return true;
}

void IOSTextDialog::fillTextField(const std::string& text) {
    // Changes the field only; if the dialog is then cancelled, its text stays as it was.
    fieldText = text;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
