/*
 * Holds the settings of a text-entry dialog and reports its outcome to listeners. Setters store
 * texts and key kinds unchecked, and a platform class reads them back through the getters when it
 * shows the dialog. When the user answers, the platform calls one of the two notify methods, which
 * pass the dialog itself to each listener, so a listener can read the entered text with getText.
 */
#include "com/tessarine/core/gui/AbstractTextDialog.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::AbstractTextDialog)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

namespace {

// The return key the platform shows when nobody chose one: "done".
const int32 DONE_RETURN_KEY = 9;

} // namespace

// Both kinds are plain integers that would be indeterminate without this list. The texts start
// empty, so button captions are empty until somebody sets them.
AbstractTextDialog::AbstractTextDialog() : keyboardType(0), returnKeyType(DONE_RETURN_KEY) {
}

AbstractTextDialog::~AbstractTextDialog() = default;

void AbstractTextDialog::setText(const std::string& text) {
    // The parameter hides the field, hence this->; the title and message setters need it for the
    // same reason.
    this->text = text;
}

std::string AbstractTextDialog::getText() {
    return text;
}

void AbstractTextDialog::setKeyboardType(int32 type) {
    keyboardType = type;
}

int32 AbstractTextDialog::getKeyboardType() {
    return keyboardType;
}

void AbstractTextDialog::setReturnKeyType(int32 type) {
    returnKeyType = type;
}

int32 AbstractTextDialog::getReturnKeyType() const {
    return returnKeyType;
}

void AbstractTextDialog::setTitle(const std::string& title) {
    this->title = title;
}

void AbstractTextDialog::setMessage(const std::string& message) {
    this->message = message;
}

void AbstractTextDialog::setAcceptButtonText(const std::string& text) {
    acceptButtonText = text;
}

void AbstractTextDialog::setCancelButtonText(const std::string& text) {
    cancelButtonText = text;
}

std::string AbstractTextDialog::getTitle() {
    return title;
}

std::string AbstractTextDialog::getMessage() {
    return message;
}

std::string AbstractTextDialog::getAcceptButtonText() {
    return acceptButtonText;
}

std::string AbstractTextDialog::getCancelButtonText() {
    return cancelButtonText;
}

void AbstractTextDialog::addTextDialogListener(const SPTextDialogListener& listener) {
    // Null is refused on entry because the notify loops call each listener without checking it.
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given TextDialogListener cannot be null");
    }
    listeners.add(listener);
}

void AbstractTextDialog::removeTextDialogListener(const SPTextDialogListener& listener) {
    listeners.remove(listener);
}

void AbstractTextDialog::notifyTextDialogListenersFinished() {
    // Held for the whole loop, so the dialog outlives the round even if a listener drops the last
    // other reference to it.
    const SPTextDialog self = getSPThis<TextDialog>();
    for (const SPTextDialogListener& listener : listeners.getCopy()) {
        listener->textDialogFinished(self);
    }
}

void AbstractTextDialog::notifyTextDialogListenersCancelled() {
    const SPTextDialog self = getSPThis<TextDialog>();
    // The copy means a listener may remove itself while being told; one added during the round
    // first hears of the next event.
    for (const SPTextDialogListener& listener : listeners.getCopy()) {
        listener->textDialogCancelled(self);
    }
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
