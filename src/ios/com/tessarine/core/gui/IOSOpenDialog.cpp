/*
 * Gives the dialogs their common parts: defaults for those without a text field, the log line of a
 * shown dialog, and the guard around calls to listeners and callbacks.
 */
#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

#include <exception>

#include "com/tessarine/core/Logger.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSOpenDialog::~IOSOpenDialog() = default;

bool IOSOpenDialog::hasTextField() const {
    return false;
}

void IOSOpenDialog::fillTextField(const std::string&) {
}

// Puts no separator between buttons: "Yes" and "No" give "[Yes][No]". An empty text still shows as
// "[]", unlike an empty list.
std::string IOSOpenDialog::describeButtons(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return "none";
    }
    std::string buttons;
    for (const std::string& text : texts) {
        buttons += "[" + text + "]";
    }
    return buttons;
}

// Runs the call at once on the caller's thread. The second handler is needed because C++ code may
// throw things not derived from std::exception.
void IOSOpenDialog::callOutside(const std::string& who, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        QPLX_LOG_ERROR_MODULE("GUI", "%s failed: %s", who, e.what());
    } catch (...) {
        QPLX_LOG_ERROR_MODULE("GUI", "%s failed: %s", who, "an exception of an unknown type");
    }
}

void IOSOpenDialog::logShown(const std::string& kind, const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons, const std::string& details) {
    // The comma belongs to the details, so a dialog without any ends its line at the buttons.
    QPLX_LOG_INFO_MODULE("GUI", "%s shown: title \"%s\", message \"%s\", buttons %s%s", kind, title, message,
                         describeButtons(buttons), details.empty() ? std::string() : ", " + details);
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
