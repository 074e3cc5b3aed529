/*
 * Shows a message box through the started toolkit and holds it in dialog until this object goes.
 */
#include "platform/GtkMessageBox.h"

#include "platform/CurrentGLContextKeeper.h"
#include "platform/GtkDialogs.h"

namespace platform {

GtkMessageBox::GtkMessageBox(const GtkDialogToolkit::MessageContent& content,
                             const GtkDialogToolkit::MessageAnswer& answer) {
    const CurrentGLContextKeeper keeper;
    GtkDialogToolkit::MessageContent owned = content;
    owned.ownerWindow = GtkDialogs::getOwnerWindow();
    dialog = GtkDialogs::getToolkit()->showMessageBox(owned, answer);
}

GtkMessageBox::~GtkMessageBox() {
    // The reset is written out because members are destroyed only after this body, when keeper
    // would already be gone.
    const CurrentGLContextKeeper keeper;
    dialog.reset();
}

} // namespace platform
