/*
 * Shows a progress dialog through the started toolkit, passes later content on to it and takes it
 * down when this object goes.
 */
#include "platform/GtkProgressDialog.h"

#include "platform/CurrentGLContextKeeper.h"
#include "platform/GtkDialogs.h"

namespace platform {

GtkProgressDialog::GtkProgressDialog(const GtkDialogToolkit::ProgressContent& content,
                                     const GtkDialogToolkit::Cancelled& cancelled) {
    const CurrentGLContextKeeper keeper;
    GtkDialogToolkit::ProgressContent owned = content;
    // Replaces whatever window the caller put in content; a window set later does not reach this
    // dialog's creation.
    owned.ownerWindow = GtkDialogs::getOwnerWindow();
    dialog = GtkDialogs::getToolkit()->showProgressDialog(owned, cancelled);
}

GtkProgressDialog::~GtkProgressDialog() {
    const CurrentGLContextKeeper keeper;
    dialog.reset();
}

void GtkProgressDialog::update(const GtkDialogToolkit::ProgressContent& content) {
    const CurrentGLContextKeeper keeper;
    dialog->update(content);
}

} // namespace platform
