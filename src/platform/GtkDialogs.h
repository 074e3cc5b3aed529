#ifndef PLATFORM_GTKDIALOGS_H
#define PLATFORM_GTKDIALOGS_H

#include <string>

#include "platform/GtkDialogToolkit.h"

namespace platform {

/*!
 @class GtkDialogs
 Readies GTK's dialogs (GtkTextDialog, GtkProgressDialog) for the process:
 loads their module and GTK. Their buttons and keys come through GLib's
 default main context, which the program must run (GLibMainContextSource on
 the main loop). Main thread only.
*/
class GtkDialogs {
public:
    /*!
     Loads the dialogs' module and readies GTK (without touching the
     process's locale), once; answers whether dialogs can be shown. False
     when no display can be opened, and, with the reason in error, when the
     module cannot be loaded (error is empty otherwise). Later calls answer
     the first call's answer.
    */
    static bool start(std::string& error);

    /*! The module's toolkit once start succeeded; null before and after a failed start. */
    static GtkDialogToolkit* getToolkit();

    /*!
     The X window of the game, which dialogs shown from now on belong to: the
     window system keeps them above it, and they take the keyboard from it.
     0 (the default, and once the window is gone) shows them on their own.
    */
    static void setOwnerWindow(unsigned long xWindow);

    /*! The window set last; 0 when none is. */
    static unsigned long getOwnerWindow();
};

} // namespace platform

#endif
