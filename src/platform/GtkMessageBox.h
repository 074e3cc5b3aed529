#ifndef PLATFORM_GTKMESSAGEBOX_H
#define PLATFORM_GTKMESSAGEBOX_H

#include <memory>

#include "platform/GtkDialogToolkit.h"

namespace platform {

/*!
 @class GtkMessageBox
 A GTK dialog with a title, a message and the given buttons, left to right,
 that takes the keyboard when it shows. It is not modal: it shows and the
 caller goes on. The return key presses the first button; Escape and the
 window's close button close it without a button. The answer comes once,
 through GLib's default main context, and the box has left the screen by
 then. It goes when this object goes, without an answer if none came yet.

 GtkDialogs must have started. Main thread only; the answer may let this
 object go.
*/
class GtkMessageBox {
public:
    GtkMessageBox(const GtkDialogToolkit::MessageContent& content, const GtkDialogToolkit::MessageAnswer& answer);
    ~GtkMessageBox();

    GtkMessageBox(const GtkMessageBox&) = delete;
    GtkMessageBox& operator=(const GtkMessageBox&) = delete;

private:
    std::unique_ptr<GtkDialogToolkit::Dialog> dialog;
};

} // namespace platform

#endif
