#include "ios/com/tessarine/core/gui/IOSMessageBox.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSMessageBox)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSMessageBox::IOSMessageBox(const std::string& title, const std::string& message, int32 kind,
                             const std::string& text1, const std::string& text2, const std::string& text3)
    : title(title), message(message), kind(kind), texts{text1, text2, text3} {
}

IOSMessageBox::~IOSMessageBox() = default;

void IOSMessageBox::show() {
    std::string buttons;
    for (const std::string& text : getShownButtonTexts()) {
        buttons += "[" + text + "]";
    }
    QPLX_LOG_INFO("Message box '%s': %s %s (no native dialogs here: no button will be pressed)", title, message,
                  buttons);
}

std::vector<std::string> IOSMessageBox::getShownButtonTexts() const {
    const int32 shown = kind == THREE_BUTTONS ? 3 : kind == TWO_BUTTONS ? 2 : 1;
    return std::vector<std::string>(texts, texts + shown);
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
