#ifndef TESTS_SUPPORT_GTKDIALOGUSER_H
#define TESTS_SUPPORT_GTKDIALOGUSER_H

#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace testsupport {

/*!
 What a user sees of GTK's dialogs and does with them, for tests under an X
 server. Main thread, with GTK started.
*/
class GtkDialogUser {
public:
    /*! The dialog on the screen once the X server has mapped it (made-up events need that); null before. */
    static GtkWidget* findShownDialog();
    /*! widget and the widgets inside it of type, in the order they are packed. */
    static std::vector<GtkWidget*> widgetsOf(GtkWidget* widget, GType type);
    /*! The button of dialog that says label; null when none does. */
    static GtkWidget* buttonLabelled(GtkWidget* dialog, const std::string& label);
    /*!
     A press and release of the first mouse button in the middle of widget, made up through the X server;
     false when they cannot be sent. GDK must read core events (GDK_CORE_DEVICE_EVENTS): an X server's
     made-up events do not reach the input extension.
    */
    static bool click(GtkWidget* widget);
    /*! A press and release of key, the same way, to the window of widget, which hands it to its focus. */
    static bool pressKey(GtkWidget* widget, guint key);
};

} // namespace testsupport

#endif
