#include "ios/com/tessarine/core/gui/IOSMessageBox.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "platform/MainLoop.h"
#include "platform/NativeMessageBox.h"

QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSMessageBox)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSMessageBox::IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                             const std::string& text2, const std::string& text3)
    : IOSMessageBox(title, message, kind, text1, text2, text3, nullptr, false) {
}

IOSMessageBox::IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                             const std::string& text2, const std::string& text3,
                             const std::shared_ptr<IOSDialogQueue>& openDialogs, bool nativeBox)
    : title(title), message(message), kind(kind), texts{text1, text2, text3}, openDialogs(openDialogs),
      nativeBox(nativeBox) {
}

IOSMessageBox::~IOSMessageBox() = default;

void IOSMessageBox::show() {
    const std::vector<std::string> buttons = getShownButtonTexts();
    if (!nativeBox) {
        QPLX_LOG_INFO("Message box '%s': %s %s (no native dialogs here: no button will be pressed)", title, message,
                      describeButtons(buttons));
    }
    logShown(getKindName(), title, message, buttons, "");
    const std::shared_ptr<IOSMessageBox> self = std::dynamic_pointer_cast<IOSMessageBox>(weak_from_this().lock());
    if (!self) {
        return;
    }
    if (nativeBox) {
        // The window system's box waits for its answer: the caller goes on first, as with a device's alert.
        platform::MainLoop::getMain().post([self]() { self->showNativeBox(); });
    } else if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        queue->add(self);
    }
}

void IOSMessageBox::showNativeBox() {
    int pressed = -1;
    std::string error;
    if (!platform::NativeMessageBox::ask(title, message, getShownButtonTexts(), pressed, error)) {
        QPLX_LOG_ERROR("The message box '%s' cannot be shown: %s", title, error);
        return;
    }
    if (pressed >= 0) {
        pressButton(pressed);
    }
}

std::vector<std::string> IOSMessageBox::getShownButtonTexts() const {
    const int32 shown = kind == THREE_BUTTONS ? 3 : kind == TWO_BUTTONS ? 2 : 1;
    return std::vector<std::string>(texts, texts + shown);
}

std::string IOSMessageBox::getKindName() const {
    return "Message box";
}

std::string IOSMessageBox::getDialogTitle() {
    return title;
}

std::string IOSMessageBox::getDialogMessage() {
    return message;
}

std::vector<std::string> IOSMessageBox::getButtonTexts() {
    return getShownButtonTexts();
}

void IOSMessageBox::pressButton(int32 index) {
    callOutside("A listener of the message box '" + title + "'", [this, index]() { notifyMessageBoxListeners(index); });
}

void IOSMessageBox::cancel() {
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
