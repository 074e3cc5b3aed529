// GTK's message boxes, text and progress dialogs, built as a module of their own (GtkDialogToolkit): only runs that
// show dialogs in a window load it.

#include "platform/GtkDialogToolkit.h"

#include <gtk/gtk.h>

#include <algorithm>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace platform {

namespace {

// Wide enough for a title and a line of typing.
const int DIALOG_WIDTH = 320;
// The most of a game's text a dialog shows, in bytes: a label lays its whole text out on the main thread, a
// megabyte of it for seconds, and a message longer than a screenful is read by nobody.
const std::size_t LONGEST_MESSAGE = 2000;
const std::size_t LONGEST_LABEL = 200; // of a title or a button
// The longest line of a dialog's text, in characters (of an average width).
const int WRAPPED_CHARS = 40;
// The longest line of a button's label: three buttons of them fit a narrow screen.
const int WRAPPED_BUTTON_CHARS = 16;
// The height of a dialog less its message (title bar, borders, spacing, a row of buttons), in pixels, and the
// least a message keeps on a screen too low for that.
const int DIALOG_FRAME_HEIGHT = 200;
const int MESSAGE_ROOM_LEFT_AT_LEAST = 60;

// A game's text as a dialog shows it: valid UTF-8 (a wrong byte shows as a replacement character) and at most
// longest bytes, cut between two characters, an ellipsis telling that more was given.
std::string shownText(const std::string& text, std::size_t longest) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string shown(valid);
    g_free(valid);
    if (shown.size() > longest) {
        std::size_t cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        shown.resize(cut);
        shown += "\u2026";
    }
    return shown;
}

GtkInputPurpose inputPurposeOf(int keyboardType) {
    // The keyboard kinds' own numbers: 2 numbers and punctuation, 3 addresses of the web, 4 digits, 5 telephone
    // numbers, 6 names or telephone numbers, 7 e-mail addresses, 8 decimal numbers; the rest type free text.
    switch (keyboardType) {
    case 2:
    case 8:
        return GTK_INPUT_PURPOSE_NUMBER;
    case 3:
        return GTK_INPUT_PURPOSE_URL;
    case 4:
        return GTK_INPUT_PURPOSE_DIGITS;
    case 5:
        return GTK_INPUT_PURPOSE_PHONE;
    case 6:
        return GTK_INPUT_PURPOSE_NAME;
    case 7:
        return GTK_INPUT_PURPOSE_EMAIL;
    default:
        return GTK_INPUT_PURPOSE_FREE_FORM;
    }
}

GtkWidget* makeDialog(const std::string& title) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), shownText(title, LONGEST_LABEL).c_str());
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_default_size(GTK_WINDOW(dialog), DIALOG_WIDTH, -1);
    gtk_container_set_border_width(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), 12);
    gtk_box_set_spacing(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), 12);
    // Closing the window is an answer like a button, and the dialog goes when its owner lets it go, not before.
    g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
    return dialog;
}

// Wraps label's lines at most chars characters wide. A word longer than a line (a web address, a string of digits, a
// language written without spaces) is broken between two characters: whole, it would make the dialog as wide as
// itself, past the screen's edge.
void wrapLines(GtkWidget* label, int chars) {
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), chars);
}

// The height a dialog's message may take before it scrolls: the screen's, less the title, buttons and borders.
int tallestMessage() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area = {0, 0, 0, 480}; // without a monitor: a small screen's height
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return std::max(MESSAGE_ROOM_LEFT_AT_LEAST, area.height - DIALOG_FRAME_HEIGHT);
}

// The message's label, under the dialog's title; its lines scroll where there are more than the screen holds, which
// would put the buttons past the screen's bottom edge. A dialog without a message shows none: the scrolled window is
// hidden, while the label in it is shown, so that a message given later shows when the window does (showing the
// dialog leaves what a hidden window holds hidden).
GtkWidget* addMessage(GtkWidget* dialog, const std::string& message) {
    GtkWidget* label = gtk_label_new(shownText(message, LONGEST_MESSAGE).c_str());
    gtk_widget_show(label);
    wrapLines(label, WRAPPED_CHARS);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), tallestMessage());
    gtk_container_add(GTK_CONTAINER(scrolled), label);
    gtk_widget_set_no_show_all(scrolled, message.empty());
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), scrolled, FALSE, FALSE, 0);
    return label;
}

// Shows or hides a message that addMessage made, with the scrolled window that holds it.
void showMessage(GtkWidget* label, bool shown) {
    gtk_widget_set_visible(gtk_widget_get_ancestor(label, GTK_TYPE_SCROLLED_WINDOW), shown);
}

// The game's window as the window system knows it, which a dialog belongs to: the window manager keeps the dialog
// above it and treats the two as one application. Held for as long as the dialog is, which keeps a pointer to it.
class OwnerWindow {
public:
    OwnerWindow(GtkWidget* dialog, unsigned long xWindow) : window(foreignWindow(xWindow)) {
        if (window != nullptr) {
            gtk_widget_realize(dialog);
            gdk_window_set_transient_for(gtk_widget_get_window(dialog), window);
        }
    }
    ~OwnerWindow() {
        if (window != nullptr) {
            g_object_unref(window);
        }
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

private:
    // Null without an X window, on another window system, or for a window that is gone.
    static GdkWindow* foreignWindow(unsigned long xWindow) {
#ifdef GDK_WINDOWING_X11
        GdkDisplay* display = gdk_display_get_default();
        if (xWindow != 0 && display != nullptr && GDK_IS_X11_DISPLAY(display)) {
            return gdk_x11_window_foreign_new_for_display(display, xWindow);
        }
#endif
        (void)xWindow;
        return nullptr;
    }

    GdkWindow* window;
};

// Gives a dialog the keyboard once the X server has put it on the screen (a window can take the focus only then),
// as a window manager gives a new window of the active application. Typing then goes to the dialog, not to the game.
gboolean takeKeyboardWhenMapped(GtkWidget* dialog, GdkEvent*, gpointer) {
    guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    // A real time stamp: window managers refuse a focus asked for at "the current time" as a stolen one.
    if (GDK_IS_X11_WINDOW(gtk_widget_get_window(dialog))) {
        time = gdk_x11_get_server_time(gtk_widget_get_window(dialog));
    }
#endif
    gtk_window_present_with_time(GTK_WINDOW(dialog), time);
    return FALSE;
}

// A dialog's response handler, disconnected before the dialog is destroyed so that it never runs for a gone owner.
class Connection {
public:
    Connection(GtkWidget* dialog, GCallback handler, gpointer owner)
        : dialog(dialog), id(g_signal_connect(dialog, "response", handler, owner)) {}
    ~Connection() {
        g_signal_handler_disconnect(dialog, id);
        gtk_widget_destroy(dialog);
    }

private:
    GtkWidget* dialog;
    gulong id;
};

class MessageBox : public GtkDialogToolkit::Dialog {
public:
    MessageBox(const GtkDialogToolkit::MessageContent& content, const GtkDialogToolkit::MessageAnswer& answer);

    void update(const GtkDialogToolkit::ProgressContent&) override {}

private:
    static void respond(GtkDialog* dialog, gint response, gpointer self);

    GtkDialogToolkit::MessageAnswer answer;
    const int buttons;
    GtkWidget* dialog;
    OwnerWindow owner; // outlives the dialog, which the connection destroys
    Connection connection;
};

MessageBox::MessageBox(const GtkDialogToolkit::MessageContent& content, const GtkDialogToolkit::MessageAnswer& answer)
    : answer(answer), buttons(static_cast<int>(content.buttons.size())), dialog(makeDialog(content.title)),
      owner(dialog, content.ownerWindow), connection(dialog, G_CALLBACK(&MessageBox::respond), this) {
    addMessage(dialog, content.message);
    GtkWidget* first = nullptr;
    for (int i = 0; i < buttons; ++i) {
        // The game's words as they are: a plain label reads no underscore as a mnemonic.
        GtkWidget* button = gtk_button_new_with_label(shownText(content.buttons[i], LONGEST_LABEL).c_str());
        // Wrapped, as narrow as a character: the button's row would give it no more, and its lines would be many.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
        wrapLines(label, WRAPPED_BUTTON_CHARS);
        const glong characters = g_utf8_strlen(gtk_label_get_text(GTK_LABEL(label)), -1);
        gtk_label_set_width_chars(GTK_LABEL(label),
                                  static_cast<int>(std::min<glong>(characters, WRAPPED_BUTTON_CHARS)));
        gtk_dialog_add_action_widget(GTK_DIALOG(dialog), button, i);
        first = first != nullptr ? first : button;
    }
    // The return key presses the first button, as on the device.
    if (first != nullptr) {
        gtk_widget_set_can_default(first, TRUE);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    }
    g_signal_connect(dialog, "map-event", G_CALLBACK(takeKeyboardWhenMapped), nullptr);
    gtk_widget_show_all(dialog);
    if (first != nullptr) {
        gtk_widget_grab_focus(first);
    }
}

void MessageBox::respond(GtkDialog*, gint response, gpointer self) {
    MessageBox& box = *static_cast<MessageBox*>(self);
    if (!box.answer) {
        return;
    }
    // Answered once: the box leaves the screen at once, and its owner, told last, may let this object go. Escape
    // and the window's close button press no button.
    gtk_widget_hide(box.dialog);
    GtkDialogToolkit::MessageAnswer answer;
    answer.swap(box.answer);
    answer(response >= 0 && response < box.buttons ? response : -1);
}

class TextDialog : public GtkDialogToolkit::Dialog {
public:
    TextDialog(const GtkDialogToolkit::TextContent& content, const GtkDialogToolkit::TextAnswer& answer);

    void update(const GtkDialogToolkit::ProgressContent&) override {}

private:
    static void respond(GtkDialog* dialog, gint response, gpointer self);

    GtkDialogToolkit::TextAnswer answer;
    GtkWidget* dialog;
    GtkWidget* entry;
    OwnerWindow owner; // outlives the dialog, which the connection destroys
    Connection connection;
};

TextDialog::TextDialog(const GtkDialogToolkit::TextContent& content, const GtkDialogToolkit::TextAnswer& answer)
    : answer(answer), dialog(makeDialog(content.title)), entry(gtk_entry_new()), owner(dialog, content.ownerWindow),
      connection(dialog, G_CALLBACK(&TextDialog::respond), this) {
    addMessage(dialog, content.message);
    gtk_entry_set_text(GTK_ENTRY(entry), content.text.c_str());
    gtk_entry_set_input_purpose(GTK_ENTRY(entry), inputPurposeOf(content.keyboardType));
    // The return key accepts, as the keyboard's own return key does.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), entry, FALSE, FALSE, 0);
    gtk_dialog_add_button(GTK_DIALOG(dialog), content.cancelText.c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), content.acceptText.c_str(), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The user types into it at once, without clicking it first.
    g_signal_connect(dialog, "map-event", G_CALLBACK(takeKeyboardWhenMapped), nullptr);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry);
}

void TextDialog::respond(GtkDialog*, gint response, gpointer self) {
    TextDialog& textDialog = *static_cast<TextDialog*>(self);
    if (!textDialog.answer) {
        return;
    }
    // Answered once: the dialog leaves the screen at once, and its owner, told last, may let this object go.
    gtk_widget_hide(textDialog.dialog);
    const bool accepted = response == GTK_RESPONSE_ACCEPT;
    const std::string text = accepted ? gtk_entry_get_text(GTK_ENTRY(textDialog.entry)) : std::string();
    GtkDialogToolkit::TextAnswer answer;
    answer.swap(textDialog.answer);
    answer(accepted, text);
}

class ProgressDialog : public GtkDialogToolkit::Dialog {
public:
    ProgressDialog(const GtkDialogToolkit::ProgressContent& content, const GtkDialogToolkit::Cancelled& cancelled);

    void update(const GtkDialogToolkit::ProgressContent& content) override;

private:
    static void respond(GtkDialog* dialog, gint response, gpointer self);

    GtkDialogToolkit::Cancelled cancelled;
    GtkWidget* dialog;
    GtkWidget* label;
    GtkWidget* bar;
    GtkWidget* spinner;
    OwnerWindow owner; // outlives the dialog, which the connection destroys
    Connection connection;
};

ProgressDialog::ProgressDialog(const GtkDialogToolkit::ProgressContent& content,
                               const GtkDialogToolkit::Cancelled& cancelled)
    : cancelled(cancelled), dialog(makeDialog("")), label(addMessage(dialog, content.message)),
      bar(gtk_progress_bar_new()), spinner(gtk_spinner_new()), owner(dialog, content.ownerWindow),
      connection(dialog, G_CALLBACK(&ProgressDialog::respond), this) {
    GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_box_pack_start(GTK_BOX(area), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(area), spinner, FALSE, FALSE, 0);
    if (content.cancelButton) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", GTK_RESPONSE_CANCEL);
    } else {
        // Without a Cancel button nothing of the user's closes it.
        gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);
    }
    gtk_widget_show_all(dialog);
    update(content);
}

void ProgressDialog::update(const GtkDialogToolkit::ProgressContent& content) {
    gtk_label_set_text(GTK_LABEL(label), shownText(content.message, LONGEST_MESSAGE).c_str());
    showMessage(label, !content.message.empty());
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), content.fraction);
    gtk_widget_set_visible(bar, !content.indeterminate);
    gtk_widget_set_visible(spinner, content.indeterminate);
    if (content.indeterminate) {
        gtk_spinner_start(GTK_SPINNER(spinner));
    } else {
        gtk_spinner_stop(GTK_SPINNER(spinner));
    }
}

void ProgressDialog::respond(GtkDialog*, gint response, gpointer self) {
    ProgressDialog& progressDialog = *static_cast<ProgressDialog*>(self);
    // Only Cancel answers: Escape or the window's close button do nothing.
    if (response != GTK_RESPONSE_CANCEL || !progressDialog.cancelled) {
        return;
    }
    gtk_widget_hide(progressDialog.dialog);
    GtkDialogToolkit::Cancelled cancelled;
    cancelled.swap(progressDialog.cancelled);
    cancelled();
}

class GtkToolkit : public GtkDialogToolkit {
public:
    bool start() override;
    std::unique_ptr<Dialog> showMessageBox(const MessageContent& content, const MessageAnswer& answer) override;
    std::unique_ptr<Dialog> showTextDialog(const TextContent& content, const TextAnswer& answer) override;
    std::unique_ptr<Dialog> showProgressDialog(const ProgressContent& content, const Cancelled& cancelled) override;

private:
    bool tried = false;
    bool started = false;
};

bool GtkToolkit::start() {
    if (!tried) {
        tried = true;
        // The process's locale stays the program's: GTK would take the user's, and numbers would print differently.
        // GTK started by the pages' module already left it so, and would only warn about a late call.
        if (gdk_display_get_default() == nullptr) {
            gtk_disable_setlocale();
        }
        started = gtk_init_check(nullptr, nullptr);
    }
    return started;
}

std::unique_ptr<GtkDialogToolkit::Dialog> GtkToolkit::showMessageBox(const MessageContent& content,
                                                                     const MessageAnswer& answer) {
    return std::unique_ptr<Dialog>(new MessageBox(content, answer));
}

std::unique_ptr<GtkDialogToolkit::Dialog> GtkToolkit::showTextDialog(const TextContent& content,
                                                                     const TextAnswer& answer) {
    return std::unique_ptr<Dialog>(new TextDialog(content, answer));
}

std::unique_ptr<GtkDialogToolkit::Dialog> GtkToolkit::showProgressDialog(const ProgressContent& content,
                                                                         const Cancelled& cancelled) {
    return std::unique_ptr<Dialog>(new ProgressDialog(content, cancelled));
}

} // namespace

} // namespace platform

// The module's one exported symbol: everything else of it stays inside.
extern "C" __attribute__((visibility("default"))) platform::GtkDialogToolkit* pevrixjs_gtk_dialog_toolkit() {
    static platform::GtkToolkit toolkit;
    return &toolkit;
}
