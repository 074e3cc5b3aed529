#ifndef PLATFORM_GTKPROGRESSDIALOG_H
#define PLATFORM_GTKPROGRESSDIALOG_H

#include <memory>

#include "platform/GtkDialogToolkit.h"

namespace platform {

/*!
 @class GtkProgressDialog
 A GTK dialog without a title that shows a message and either a bar filled
 to the given fraction or, when indeterminate, a spinning indicator; and a
 Cancel button when the content asks for one. It is not modal. Only Cancel
 answers: the dialog leaves the screen, then cancelled is called, once,
 through GLib's default main context. It goes when this object goes.

 GtkDialogs must have started. Main thread only; cancelled may let this
 object go.
*/
class GtkProgressDialog {
public:
    GtkProgressDialog(const GtkDialogToolkit::ProgressContent& content, const GtkDialogToolkit::Cancelled& cancelled);
    ~GtkProgressDialog();

    GtkProgressDialog(const GtkProgressDialog&) = delete;
    GtkProgressDialog& operator=(const GtkProgressDialog&) = delete;

    /*! Shows content's message, bar or indicator from now on; the Cancel button stays as it was made. */
    void update(const GtkDialogToolkit::ProgressContent& content);

private:
    std::unique_ptr<GtkDialogToolkit::Dialog> dialog;
};

} // namespace platform

#endif
