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
};

} // namespace platform

#endif
