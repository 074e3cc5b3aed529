/*
 * Shows a text dialog through the started toolkit and holds it in dialog until this object goes.
 */
#include "platform/GtkTextDialog.h"

#include "platform/CurrentGLContextKeeper.h"
#include "platform/GtkDialogs.h"

namespace platform {

GtkTextDialog::GtkTextDialog(const GtkDialogToolkit::TextContent& content, const GtkDialogToolkit::TextAnswer& answer) {
    const CurrentGLContextKeeper keeper;
    GtkDialogToolkit::TextContent owned = content;
    owned.ownerWindow = GtkDialogs::getOwnerWindow();
    dialog = GtkDialogs::getToolkit()->showTextDialog(owned, answer);
}

GtkTextDialog::~GtkTextDialog() {
    const CurrentGLContextKeeper keeper;
    // Done here, while keeper still lives, and not left to the member's own destruction after it.
    dialog.reset();
}

} // namespace platform
