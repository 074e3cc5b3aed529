#include "com/tessarine/core/gui/MessageBox.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::MessageBox)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MessageBox::MessageBox() = default;

MessageBox::~MessageBox() = default;

void MessageBox::addMessageBoxListener(const SPMessageBoxListener& listener) {
    if (!listener) {
        QPLX_THROW(NullPointerException, "The given MessagoBoxListener cannot be null");
    }
    listeners.add(listener);
}

void MessageBox::notifyMessageBoxListeners(int32 buttonIndex) {
    // A box has three buttons at the most; a negative position is no button either.
    if (buttonIndex < 0 || buttonIndex > THREE_BUTTONS) {
        QPLX_THROW(IllegalArgumentException, "Unknown button type");
    }
    const SPMessageBoxEvent event = std::make_shared<MessageBoxEvent>(getSPThis<Object>(), buttonIndex);
    for (const SPMessageBoxListener& listener : listeners.getCopy()) {
        listener->messageBoxButtonPressed(event);
    }
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
