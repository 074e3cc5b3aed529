#ifndef PLATFORM_GTKTEXTDIALOG_H
#define PLATFORM_GTKTEXTDIALOG_H

#include <memory>

#include "platform/GtkDialogToolkit.h"

namespace platform {

/*!
 @class GtkTextDialog
 A GTK dialog with a title, a message, a one-line field holding the given
 text (its input purpose told by the keyboard kind), and the cancel and
 accept buttons. It is not modal: it shows and the caller goes on. The
 return key in the field accepts; the cancel button, Escape and the
 window's close button cancel. The answer comes once, through GLib's
 default main context, and the dialog has left the screen by then. It
 goes when this object goes, without an answer if none came yet.

 GtkDialogs must have started. Main thread only; the answer may let this
 object go.
*/
class GtkTextDialog {
public:
    GtkTextDialog(const GtkDialogToolkit::TextContent& content, const GtkDialogToolkit::TextAnswer& answer);
    ~GtkTextDialog();

    GtkTextDialog(const GtkTextDialog&) = delete;
    GtkTextDialog& operator=(const GtkTextDialog&) = delete;

private:
    std::unique_ptr<GtkDialogToolkit::Dialog> dialog;
};

} // namespace platform

#endif
