#include "platform/GtkDialogs.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/GtkMessageBox.h"
#include "platform/GtkProgressDialog.h"
#include "platform/GtkTextDialog.h"
#include "support/GtkDialogUser.h"

namespace {

using platform::GtkDialogs;
using platform::GtkDialogToolkit;
using testsupport::GtkDialogUser;

// GTK's dialogs need a display (CTest runs these under Xvfb when it is installed); the user's keys and clicks
// are made up through GDK's test events, which travel through the X server as a user's do.
class GtkDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no X server: DISPLAY is not set";
        }
        // GDK reads X input through the input extension, which an X server's made-up events do not reach: the
        // keys and clicks below take GDK's core event path instead. Everything after the event is the same.
        setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
        std::string error;
        ASSERT_TRUE(GtkDialogs::start(error)) << error;
    }

    // Runs GLib's default context, as the program's main loop does, until done answers true. Gives up, failing,
    // when nothing has made it true after a long while: a lost event must not hang the run.
    static void runUntil(const std::function<bool()>& done) {
        bool gaveUp = false;
        const guint guard = g_timeout_add_seconds(
            30,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &gaveUp);
        while (!done() && !gaveUp) {
            g_main_context_iteration(nullptr, TRUE);
        }
        if (!gaveUp) {
            g_source_remove(guard);
        }
        ASSERT_TRUE(done()) << "gave up waiting";
    }

    // The one dialog on the screen, once the X server has mapped it.
    static GtkWidget* shownDialog() {
        GtkWidget* found = nullptr;
        runUntil([&found]() { return (found = GtkDialogUser::findShownDialog()) != nullptr; });
        return found;
    }
};

struct TextDialogAnswer {
    bool given = false;
    bool accepted = false;
    std::string text;
};

TEST_F(GtkDialogsTest, TheUsersKeysAndClicksAnswerATextDialog) {
    // What the user does once the dialog is up: type keys into the field, then press a key or a button.
    struct Case {
        const char* name;
        const char* givenText;
        std::vector<guint> typed;
        guint finalKey;          // 0: click finalButton instead
        const char* finalButton; // a button's label
        bool accepted;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"return accepts the typed text", "", {GDK_KEY_a, GDK_KEY_d, GDK_KEY_a, GDK_KEY_4, GDK_KEY_2}, GDK_KEY_Return,
         "", true, "ada42"},
        {"the accept button takes the given text and what was typed after it", "bob", {GDK_KEY_b, GDK_KEY_y}, 0,
         "Sure", true, "bobby"},
        {"escape cancels", "kept", {GDK_KEY_x}, GDK_KEY_Escape, "", false, ""},
        {"the cancel button cancels", "kept", {}, 0, "Never", false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GtkDialogToolkit::TextContent content;
        content.title = "Your name";
        content.message = "Who plays?";
        content.text = test.givenText;
        content.cancelText = "Never";
        content.acceptText = "Sure";
        TextDialogAnswer answer;
        int answers = 0;
        platform::GtkTextDialog dialog(content, [&answer, &answers](bool accepted, const std::string& text) {
            ++answers;
            answer.given = true;
            answer.accepted = accepted;
            answer.text = text;
        });
        GtkWidget* window = shownDialog();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window))), "Your name");
        const std::vector<GtkWidget*> entries = GtkDialogUser::widgetsOf(window, GTK_TYPE_ENTRY);
        ASSERT_EQ(entries.size(), 1u);
        gtk_editable_set_position(GTK_EDITABLE(entries[0]), -1);
        for (guint key : test.typed) {
            ASSERT_TRUE(GtkDialogUser::pressKey(entries[0], key));
        }
        if (test.finalKey != 0) {
            ASSERT_TRUE(GtkDialogUser::pressKey(entries[0], test.finalKey));
        } else {
            GtkWidget* button = GtkDialogUser::buttonLabelled(window, test.finalButton);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(GtkDialogUser::click(button));
        }
        runUntil([&answer]() { return answer.given; });
        EXPECT_EQ(answer.accepted, test.accepted);
        EXPECT_EQ(answer.text, test.text);
        // Answered once, and off the screen by the time the answer came.
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(gtk_widget_get_visible(window));
    }
}

TEST_F(GtkDialogsTest, AMessageBoxAnswersTheButtonTheUserPressesOrNoneWhenClosed) {
    // What the user does once the box is up: press a key, or click a button.
    struct Case {
        const char* name;
        guint key;          // 0: click button instead
        const char* button; // a button's label
        int answer;
    };
    const std::vector<Case> cases = {
        {"return presses the first button", GDK_KEY_Return, "", 0},
        {"a click presses its button", 0, "_No <b>", 1},
        {"escape closes it without a button", GDK_KEY_Escape, "", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GtkDialogToolkit::MessageContent content;
        content.title = "Quit?";
        content.message = "Leave the game?";
        // A game's words, shown as they are: no mnemonic, no markup.
        content.buttons = {"Yes", "_No <b>"};
        int answer = -2;
        int answers = 0;
        platform::GtkMessageBox box(content, [&answer, &answers](int button) {
            ++answers;
            answer = button;
        });
        GtkWidget* window = shownDialog();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(window))), "Quit?");
        const std::vector<GtkWidget*> buttons = GtkDialogUser::widgetsOf(window, GTK_TYPE_BUTTON);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(std::string(gtk_button_get_label(GTK_BUTTON(buttons[0]))), "Yes");
        EXPECT_FALSE(gtk_button_get_use_underline(GTK_BUTTON(buttons[1])));
        if (test.key != 0) {
            ASSERT_TRUE(GtkDialogUser::pressKey(buttons[0], test.key));
        } else {
            GtkWidget* button = GtkDialogUser::buttonLabelled(window, test.button);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(GtkDialogUser::click(button));
        }
        runUntil([&answers]() { return answers > 0; });
        EXPECT_EQ(answer, test.answer);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(gtk_widget_get_visible(window));
    }
}

// A game's texts, however long or broken: laid out whole, a megabyte would hold the main thread for seconds.
TEST_F(GtkDialogsTest, AMessageBoxShowsAGamesLongOrBrokenTextsValidAndCut) {
    GtkDialogToolkit::MessageContent content;
    content.title = "Bad \xC3 title";
    content.message = "\xFF" + std::string(1 << 20, 'a');
    std::string button = "x";
    for (int i = 0; i < 300; ++i) {
        button += "\xC3\xA9"; // é: cut between two of them, never inside one
    }
    content.buttons = {button};
    int answers = 0;
    platform::GtkMessageBox box(content, [&answers](int) { ++answers; });
    GtkWidget* window = shownDialog();
    ASSERT_NE(window, nullptr);
    const std::string title = gtk_window_get_title(GTK_WINDOW(window));
    EXPECT_TRUE(g_utf8_validate(title.c_str(), -1, nullptr)) << title;
    EXPECT_EQ(title, "Bad \xEF\xBF\xBD title"); // the replacement character
    const std::vector<GtkWidget*> labels = GtkDialogUser::widgetsOf(window, GTK_TYPE_LABEL);
    ASSERT_FALSE(labels.empty());
    const std::string message = gtk_label_get_text(GTK_LABEL(labels[0]));
    EXPECT_TRUE(g_utf8_validate(message.c_str(), -1, nullptr));
    EXPECT_EQ(message.substr(0, 4), "\xEF\xBF\xBD"
                                    "a");
    EXPECT_EQ(message.size(), 2000u + 3u); // the first 2,000 bytes, then an ellipsis
    EXPECT_EQ(message.substr(message.size() - 3), "\xE2\x80\xA6");
    const std::string shownButton =
        gtk_button_get_label(GTK_BUTTON(GtkDialogUser::widgetsOf(window, GTK_TYPE_BUTTON)[0]));
    EXPECT_TRUE(g_utf8_validate(shownButton.c_str(), -1, nullptr));
    EXPECT_EQ(shownButton, button.substr(0, 199) + "\xE2\x80\xA6"); // byte 200 lies inside an é
    EXPECT_EQ(answers, 0);
}

// However long the message or a button's label, the box fits the screen with its buttons: the text wraps, a word
// longer than a line between two of its characters, and lines past the screen's height scroll. A short message
// keeps its one line.
TEST_F(GtkDialogsTest, AMessageBoxWrapsItsTextToTheScreensWidth) {
    std::string words;
    while (words.size() < 2000) {
        words += "a sentence of words ";
    }
    std::string digitsWithWords;
    for (int i = 0; i < 5; ++i) {
        digitsWithWords += std::string(390, '7') + " and ";
    }
    const std::string longLabel(200, 'b');
    const struct {
        const char* name;
        std::string message;
        bool oneLine;
        std::string lastButton;
    } cases[] = {
        {"a short message", "Leave the game?", true, "Later"},
        {"2,000 bytes of words", words, false, "Later"},
        {"2,000 bytes of one word", std::string(2000, 'w'), false, "Later"},
        {"words longer than a line between short ones", digitsWithWords, false, "Later"},
        {"a short message and a button of 200 bytes", "Leave the game?", true, longLabel},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        GtkDialogToolkit::MessageContent content;
        content.title = "Quit?";
        content.message = test.message;
        content.buttons = {"Yes", "No", test.lastButton};
        platform::GtkMessageBox box(content, [](int) {});
        GtkWidget* window = shownDialog();
        ASSERT_NE(window, nullptr);
        GdkWindow* shown = gtk_widget_get_window(window);
        GdkRectangle screen;
        gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(shown), shown), &screen);
        EXPECT_LE(gdk_window_get_width(shown), screen.width);
        EXPECT_LE(gdk_window_get_height(shown), screen.height);
        // Every button lies on the screen, the last one too, to the right and below.
        const std::vector<GtkWidget*> buttons = GtkDialogUser::widgetsOf(window, GTK_TYPE_BUTTON);
        ASSERT_EQ(buttons.size(), 3u);
        int x = 0, y = 0;
        gdk_window_get_origin(shown, &x, &y);
        GtkAllocation last;
        gtk_widget_get_allocation(buttons[2], &last);
        EXPECT_LE(x + last.x + last.width, screen.x + screen.width);
        EXPECT_LE(y + last.y + last.height, screen.y + screen.height);
        EXPECT_GE(y + last.y, screen.y);
        const std::vector<GtkWidget*> labels = GtkDialogUser::widgetsOf(window, GTK_TYPE_LABEL);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(gtk_label_get_text(GTK_LABEL(labels[0])), test.message) << "shown whole";
        const int lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(labels[0])));
        EXPECT_EQ(test.oneLine, lines == 1) << lines << " lines";
    }
}

TEST_F(GtkDialogsTest, CancelOfAProgressDialogHidesItThenReachesItsListener) {
    GtkDialogToolkit::ProgressContent content;
    content.message = "Loading";
    content.fraction = 0.25;
    content.cancelButton = true;
    GtkWidget* window = nullptr;
    bool visibleWhenCancelled = true;
    int cancels = 0;
    platform::GtkProgressDialog dialog(content, [&window, &visibleWhenCancelled, &cancels]() {
        ++cancels;
        visibleWhenCancelled = gtk_widget_get_visible(window);
    });
    window = shownDialog();
    ASSERT_NE(window, nullptr);
    GtkWidget* cancel = GtkDialogUser::buttonLabelled(window, "Cancel");
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(GtkDialogUser::click(cancel));
    runUntil([&cancels]() { return cancels > 0; });
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(visibleWhenCancelled);
}

TEST_F(GtkDialogsTest, AProgressDialogShowsABarOrAnIndicatorAndNoButtonWithoutCancel) {
    GtkDialogToolkit::ProgressContent content;
    content.message = "Saving";
    content.fraction = 0.5;
    platform::GtkProgressDialog dialog(content, []() {});
    GtkWidget* window = shownDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GtkDialogUser::widgetsOf(window, GTK_TYPE_BUTTON).empty());
    const std::vector<GtkWidget*> bars = GtkDialogUser::widgetsOf(window, GTK_TYPE_PROGRESS_BAR);
    const std::vector<GtkWidget*> spinners = GtkDialogUser::widgetsOf(window, GTK_TYPE_SPINNER);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_TRUE(gtk_widget_get_visible(bars[0]));
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bars[0])), 0.5);
    EXPECT_FALSE(gtk_widget_get_visible(spinners[0]));
    content.indeterminate = true;
    dialog.update(content);
    EXPECT_FALSE(gtk_widget_get_visible(bars[0]));
    EXPECT_TRUE(gtk_widget_get_visible(spinners[0]));
}

// A progress dialog shows the message it was last given, and no empty space for one it was not given, whatever it
// was made with.
TEST_F(GtkDialogsTest, AProgressDialogShowsTheMessageItWasLastGiven) {
    const struct {
        const char* made;
        const char* later;
    } cases[] = {{"", "Loading"}, {"Saving", ""}, {"Saving", "Loading"}, {"", ""}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("made with \"") + test.made + "\", then given \"" + test.later + "\"");
        GtkDialogToolkit::ProgressContent content;
        content.message = test.made;
        content.fraction = 0.5;
        platform::GtkProgressDialog dialog(content, []() {});
        GtkWidget* window = shownDialog();
        ASSERT_NE(window, nullptr);
        const std::vector<GtkWidget*> labels = GtkDialogUser::widgetsOf(window, GTK_TYPE_LABEL);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(gtk_widget_is_visible(labels[0]) != FALSE, *test.made != '\0');
        content.message = test.later;
        dialog.update(content);
        EXPECT_EQ(gtk_widget_is_visible(labels[0]) != FALSE, *test.later != '\0');
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(labels[0])), test.later);
    }
}

} // namespace
