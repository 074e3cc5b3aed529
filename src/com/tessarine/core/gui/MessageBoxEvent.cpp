/*
 * Carries the position of a pressed button to message box listeners; the constructor stores any
 * index, and MessageBox::notifyMessageBoxListeners checks the 0 to 2 range before building one.
 */
#include "com/tessarine/core/gui/MessageBoxEvent.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::gui::MessageBoxEvent)

namespace com {
namespace tessarine {
namespace core {
namespace gui {

MessageBoxEvent::MessageBoxEvent(const SPObject& source, int32 buttonIndex) : Event(source), buttonIndex(buttonIndex) {
}

MessageBoxEvent::~MessageBoxEvent() = default;

int32 MessageBoxEvent::getButtonIndex() const {
    return buttonIndex;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
