/*
 * Acts as a user of GTK dialogs: picks the dialog on screen from the toplevel windows, searches
 * its widget tree for a button by its text, and sends made-up mouse and key events through GDK. A
 * test needs findShownDialog to have returned a dialog before it clicks, since click relies on
 * allocated sizes and a GDK window. The widgets handed out are borrowed: no reference is taken.
 */
#include "support/GtkDialogUser.h"

namespace testsupport {

GtkWidget* GtkDialogUser::findShownDialog() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        // Being visible only means that the widget was told to show; the GDK window is viewable
        // once it is mapped too. An unrealized dialog has no GDK window, hence the null test
        // first.
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window) && gtk_widget_get_window(window) != nullptr &&
            gdk_window_is_viewable(gtk_widget_get_window(window))) {
            // The search goes on, so with several dialogs shown the last one in GTK's list is
            // returned.
            found = window;
        }
    }
    g_list_free(windows);
    return found;
}

std::vector<GtkWidget*> GtkDialogUser::widgetsOf(GtkWidget* widget, GType type) {
    std::vector<GtkWidget*> widgets;
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        widgets.push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr; item = item->next) {
            const std::vector<GtkWidget*> inner = widgetsOf(GTK_WIDGET(item->data), type);
            widgets.insert(widgets.end(), inner.begin(), inner.end());
        }
        g_list_free(children);
    }
    return widgets;
}

GtkWidget* GtkDialogUser::buttonLabelled(GtkWidget* dialog, const std::string& label) {
    for (GtkWidget* button : widgetsOf(dialog, GTK_TYPE_BUTTON)) {
        const char* text = gtk_button_get_label(GTK_BUTTON(button));
        // A button without label text gives null. The match is exact, mnemonic underscore
        // included: "_Open" is not found as "Open".
        if (text != nullptr && label == text) {
            return button;
        }
    }
    return nullptr;
}

bool GtkDialogUser::click(GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int x = 0;
    int y = 0;
    // Events are placed relative to the toplevel's window: an 80 × 30 button at (100, 200) is
    // clicked at (140, 215).
    if (!gtk_widget_translate_coordinates(widget, toplevel, gtk_widget_get_allocated_width(widget) / 2,
                                          gtk_widget_get_allocated_height(widget) / 2, &x, &y)) {
        return false;
    }
    GdkWindow* window = gtk_widget_get_window(toplevel);
    return gdk_test_simulate_button(window, x, y, 1, GdkModifierType(0), GDK_BUTTON_PRESS) &&
           gdk_test_simulate_button(window, x, y, 1, GdkModifierType(0), GDK_BUTTON_RELEASE);
}

bool GtkDialogUser::pressKey(GtkWidget* widget, guint key) {
    return gtk_test_widget_send_key(widget, key, GdkModifierType(0));
}

} // namespace testsupport
