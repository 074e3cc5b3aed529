#ifndef PLATFORM_GTKDIALOGTOOLKIT_H
#define PLATFORM_GTKDIALOGTOOLKIT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/*! The file of the module that holds GTK's dialogs, in the modules' folder (LoadableModule). */
const char* const GTK_DIALOG_MODULE_FILE = "gtk-dialogs.so";
/*! The module's entry point, a GtkDialogToolkitEntry. */
const char* const GTK_DIALOG_MODULE_ENTRY = "pevrixjs_gtk_dialog_toolkit";

/*!
 @class GtkDialogToolkit
 GTK's message boxes, text and progress dialogs, as the module that links
 GTK offers them to GtkMessageBox, GtkTextDialog and GtkProgressDialog:
 programs load the module only when a run in a window shows dialogs. Like
 the pages' module it needs nothing of the program, and everything it shares
 with it is defined here.

 What each call does is told at GtkMessageBox's, GtkTextDialog's and
 GtkProgressDialog's. Every dialog shows a game's texts as valid UTF-8 (a
 wrong byte as a replacement character) and cuts, with an ellipsis, a
 message past 2,000 bytes and a title or message box button past 200. A
 message wraps to lines of at most 40 characters, a longer word broken
 between two of them.
 One toolkit for the process, owned by the module. Main thread only, the
 thread that runs GLib's default main context.
*/
class GtkDialogToolkit {
public:
    /*! What a message box shows. */
    struct MessageContent {
        std::string title;
        std::string message;
        std::vector<std::string> buttons; // left to right
        unsigned long ownerWindow = 0;    // the X window the box belongs to; 0: none
    };

    /*! What a text dialog shows. */
    struct TextContent {
        std::string title;
        std::string message;
        std::string text;
        std::string cancelText;
        std::string acceptText;
        int keyboardType = 0;
        unsigned long ownerWindow = 0; // the X window the dialog belongs to; 0: none
    };

    /*! What a progress dialog shows. */
    struct ProgressContent {
        std::string message;
        bool indeterminate = false;
        double fraction = 0.0; // of the bar, 0 to 1
        bool cancelButton = false;
        unsigned long ownerWindow = 0; // the X window the dialog belongs to; 0: none
    };

    /*! Called once, with the index of the button the user pressed in a message box, or -1 when they closed it. */
    typedef std::function<void(int button)> MessageAnswer;
    /*! Called once, when the user accepts (true, with the field's text) or cancels (false) a text dialog. */
    typedef std::function<void(bool accepted, const std::string& text)> TextAnswer;
    /*! Called once, when the user presses a progress dialog's Cancel, after the dialog went from the screen. */
    typedef std::function<void()> Cancelled;

    /*! One dialog on the screen: it goes when this object goes. */
    class Dialog {
    public:
        virtual ~Dialog() = default;
        /*! A progress dialog shows content from now on; the others ignore it. */
        virtual void update(const ProgressContent& content) = 0;
    };

    virtual ~GtkDialogToolkit() = default;

    /*! Readies GTK, once; false when no display can be opened. Later calls answer the first's answer. */
    virtual bool start() = 0;
    /*! A message box on the screen; the toolkit must be started. */
    virtual std::unique_ptr<Dialog> showMessageBox(const MessageContent& content, const MessageAnswer& answer) = 0;
    /*! A text dialog on the screen; the toolkit must be started. */
    virtual std::unique_ptr<Dialog> showTextDialog(const TextContent& content, const TextAnswer& answer) = 0;
    /*! A progress dialog on the screen; the toolkit must be started. */
    virtual std::unique_ptr<Dialog> showProgressDialog(const ProgressContent& content, const Cancelled& cancelled) = 0;
};

/*! The entry point's type: answers the module's toolkit, the same one on every call. */
typedef GtkDialogToolkit* (*GtkDialogToolkitEntry)();

} // namespace platform

#endif
