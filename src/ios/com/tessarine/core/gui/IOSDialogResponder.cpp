/*
 * Turns the words of one dialog line into a call on an open dialog. The first word picks a
 * handler, which checks its arguments, looks up the dialog, logs and only then acts, so each
 * exception thrown here comes before any change. Pressing and dismissing take the dialog out of
 * the shared queue; typing leaves it there for a later button line.
 */
#include "ios/com/tessarine/core/gui/IOSDialogResponder.h"

#include <cctype>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

using ::com::tessarine::core::IllegalArgumentException;

namespace {

// A button's number: a few decimal digits and nothing else.
bool readButtonIndex(const std::string& text, int32& index) {
    // The three-digit limit keeps std::stoi far from overflow. "007" reads as 7, while "-1", "+1"
    // and "1000" are refused and index stays as it was.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    index = std::stoi(text);
    return true;
}

std::string describe(IOSOpenDialog& dialog) {
    return dialog.getKindName() + " \"" + dialog.getDialogTitle() + "\"";
}

// The same inside a sentence: "the message box ...".
std::string describeInSentence(IOSOpenDialog& dialog) {
    std::string description = describe(dialog);
    // The cast to unsigned char matters because std::tolower is undefined for negative char
    // values.
    description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
    return "the " + description;
}

} // namespace

IOSDialogResponder::IOSDialogResponder(const std::shared_ptr<IOSDialogQueue>& openDialogs) : openDialogs(openDialogs) {
}

void IOSDialogResponder::answer(const std::vector<std::string>& arguments) {
    const std::string action = arguments.empty() ? std::string() : arguments[0];
    // With no arguments, begin() + 1 would step past the end, so the range then starts at end()
    // and is empty.
    const std::vector<std::string> rest(arguments.empty() ? arguments.end() : arguments.begin() + 1, arguments.end());
    if (action == "button") {
        pressButton(rest);
    } else if (action == "text") {
        fillText(rest);
    } else if (action == "dismiss") {
        // An empty first word ends up in the next branch just as a missing one does.
        dismiss(rest);
    } else if (action.empty()) {
        QPLX_THROW(IllegalArgumentException, "a dialog line needs \"button N\", \"text WORDS...\" or \"dismiss\"");
    } else {
        QPLX_THROW(IllegalArgumentException, "unknown dialog action '" + action + "'");
    }
}

void IOSDialogResponder::pressButton(const std::vector<std::string>& arguments) {
    int32 index = 0;
    if (arguments.size() != 1 || !readButtonIndex(arguments[0], index)) {
        QPLX_THROW(IllegalArgumentException, "\"button\" takes the number of one button");
    }
    const IOSDialogQueue::SPOpenDialog dialog = openDialogs->getOldest();
    if (!dialog) {
        QPLX_THROW(IllegalArgumentException, "no dialog is open to press button " + arguments[0] + " of");
    }
    const std::vector<std::string> buttons = dialog->getButtonTexts();
    // The index cannot be negative, since only digits were read. With two buttons, 0 and 1 pass
    // and 2 throws.
    if (index >= static_cast<int32>(buttons.size())) {
        QPLX_THROW(IllegalArgumentException, describeInSentence(*dialog) + " shows no button " + arguments[0] +
                                                 " (its buttons: " + IOSOpenDialog::describeButtons(buttons) + ")");
    }
    QPLX_LOG_INFO_MODULE("GUI", "%s: button %d [%s] pressed", describe(*dialog), index, buttons[index]);
    // The entry leaves the queue before the press, so code run by the press no longer finds it as
    // the oldest. The local shared pointer keeps the dialog alive meanwhile.
    openDialogs->remove(dialog.get());
    dialog->pressButton(index);
}

void IOSDialogResponder::fillText(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        QPLX_THROW(IllegalArgumentException, "\"text\" takes the words to type");
    }
    // This need not be the front of the queue: an older dialog without a text field is passed
    // over.
    const IOSDialogQueue::SPOpenDialog dialog = openDialogs->getOldestWithTextField();
    if (!dialog) {
        QPLX_THROW(IllegalArgumentException, "no text dialog is open to type into");
    }
    std::string text = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        text += " " + arguments[i];
    }
    QPLX_LOG_INFO_MODULE("GUI", "%s: \"%s\" typed", describe(*dialog), text);
    dialog->fillTextField(text);
}

void IOSDialogResponder::dismiss(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        QPLX_THROW(IllegalArgumentException, "\"dismiss\" takes nothing after it");
    }
    const IOSDialogQueue::SPOpenDialog dialog = openDialogs->getOldest();
    if (!dialog) {
        QPLX_THROW(IllegalArgumentException, "no dialog is open to dismiss");
    }
    QPLX_LOG_INFO_MODULE("GUI", "%s: closed by the platform", describe(*dialog));
    // Same order as in pressButton: out of the queue first, then told.
    openDialogs->remove(dialog.get());
    dialog->cancel();
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
