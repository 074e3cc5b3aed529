#include "platform/GtkProgressDialog.h"

#include "platform/CurrentGLContextKeeper.h"
#include "platform/GtkDialogs.h"

namespace platform {

GtkProgressDialog::GtkProgressDialog(const GtkDialogToolkit::ProgressContent& content,
                                     const GtkDialogToolkit::Cancelled& cancelled) {
    const CurrentGLContextKeeper keeper;
    dialog = GtkDialogs::getToolkit()->showProgressDialog(content, cancelled);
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
