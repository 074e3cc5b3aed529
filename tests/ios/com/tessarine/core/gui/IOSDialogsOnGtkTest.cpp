#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSMessageBox.h"
#include "platform/GLibMainContextSource.h"
#include "platform/GtkDialogs.h"
#include "platform/MainLoop.h"
#include "support/GtkDialogUser.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using ios::com::tessarine::core::gui::IOSGUICreator;
using testsupport::GtkDialogUser;

namespace {

const int64 HALF_A_MINUTE = 30000000000LL;

// Writes what it hears to a shared log: "finished TEXT", "cancelled TEXT".
class DialogRecorder : public TextDialogListener {
public:
    explicit DialogRecorder(std::vector<std::string>& log) : log(log) {}
    void textDialogFinished(const SPTextDialog& dialog) override { log.push_back("finished " + dialog->getText()); }
    void textDialogCancelled(const SPTextDialog& dialog) override { log.push_back("cancelled " + dialog->getText()); }
    SPClass getClass() const override { return TextDialogListener::classObject; }

private:
    std::vector<std::string>& log;
};

// Writes the button index it hears to a shared log: "pressed N".
class PressRecorder : public MessageBoxListener {
public:
    explicit PressRecorder(std::vector<std::string>& log) : log(log) {}
    void messageBoxButtonPressed(const SPMessageBoxEvent& event) override {
        log.push_back("pressed " + std::to_string(event->getButtonIndex()));
    }
    SPClass getClass() const override { return MessageBoxListener::classObject; }

private:
    std::vector<std::string>& log;
};

// The creator of a run in a window: GTK's dialogs, their clicks brought in by the main loop's GLib source. The
// clicks here are the buttons' own signal, which GTK emits for a user's click (the made-up X events of the
// platform's tests need GDK set up for them before GTK starts, and GTK may have started before these tests).
class IOSDialogsOnGtkTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no display: dialogs are only logged";
        }
        std::string error;
        ASSERT_TRUE(platform::GtkDialogs::start(error)) << error;
        platform::MainLoop::getMain().addSource(&glibSource);
        sourceAdded = true;
    }

    void TearDown() override {
        platform::MainLoop::getMain().runUntilIdle();
        if (sourceAdded) {
            platform::MainLoop::getMain().removeSource(&glibSource);
        }
    }

    static GtkWidget* shownDialog() {
        GtkWidget* found = nullptr;
        platform::MainLoop::getMain().runUntil(
            [&found]() { return (found = GtkDialogUser::findShownDialog()) != nullptr; }, HALF_A_MINUTE);
        return found;
    }

    SPTextDialog showTextDialog() {
        const SPTextDialog dialog = creator.createTextDialog();
        dialog->setTitle("Name");
        dialog->setText("bob");
        dialog->setCancelButtonText("Never");
        dialog->setAcceptButtonText("Sure");
        dialog->addTextDialogListener(std::make_shared<DialogRecorder>(log));
        dialog->show();
        return dialog;
    }

    platform::GLibMainContextSource glibSource;
    bool sourceAdded = false;
    IOSGUICreator creator{true, true};
    std::vector<std::string> log;
};

TEST_F(IOSDialogsOnGtkTest, TheUsersAnswerReachesTheListenersOnALaterPassWithTheTypedText) {
    SPTextDialog dialog = showTextDialog();
    GtkWidget* window = shownDialog();
    ASSERT_NE(window, nullptr);
    const std::vector<GtkWidget*> entries = GtkDialogUser::widgetsOf(window, GTK_TYPE_ENTRY);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entries[0]))), "bob");
    gtk_entry_set_text(GTK_ENTRY(entries[0]), "bobby");
    gtk_button_clicked(GTK_BUTTON(GtkDialogUser::buttonLabelled(window, "Sure")));
    // Not inside GTK's handling of the click: a listener may show or dismiss dialogs.
    EXPECT_TRUE(log.empty());
    dialog.reset();
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return !log.empty(); }, HALF_A_MINUTE));
    EXPECT_EQ(log, std::vector<std::string>{"finished bobby"});
    EXPECT_EQ(creator.getOpenDialogs()->size(), 0u);
    EXPECT_EQ(GtkDialogUser::findShownDialog(), nullptr);
}

TEST_F(IOSDialogsOnGtkTest, AnAnswerOnItsWayWhenTheDialogIsDismissedAndShownAgainIsForNobody) {
    const SPTextDialog dialog = showTextDialog();
    GtkWidget* window = shownDialog();
    ASSERT_NE(window, nullptr);
    gtk_button_clicked(GTK_BUTTON(GtkDialogUser::buttonLabelled(window, "Never")));
    dialog->dismiss();
    dialog->show();
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_NE(shownDialog(), nullptr);
    EXPECT_EQ(creator.getOpenDialogs()->size(), 1u);
    dialog->dismiss();
}

TEST_F(IOSDialogsOnGtkTest, AMessageBoxTellsItsListenersTheButtonPressedAndAClosedBoxItsClosingButton) {
    struct Case {
        const char* name;
        int32 kind;
        const char* button; // the label clicked; null: the box is closed
        const char* heard;
    };
    const std::vector<Case> cases = {
        {"the first button", MessageBox::TWO_BUTTONS, "Yes", "pressed 0"},
        {"the second button", MessageBox::TWO_BUTTONS, "No", "pressed 1"},
        {"the third button", MessageBox::THREE_BUTTONS, "Cancel", "pressed 2"},
        {"closed: the deny button answers", MessageBox::TWO_BUTTONS, nullptr, "pressed 1"},
        {"closed with one button: it answers", MessageBox::ONE_BUTTON, nullptr, "pressed 0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        log.clear();
        SPMessageBox box = creator.createMessageBox("Quit?", "Leave?", std::make_shared<PressRecorder>(log), test.kind,
                                                    "Yes", "No", "Cancel");
        box->show();
        // Shown while it is there: nothing more comes up, and one answer comes.
        box->show();
        // Nobody holds the box but the creator's queue, as nobody holds an alert but the platform.
        box.reset();
        GtkWidget* window = shownDialog();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(creator.getOpenDialogs()->size(), 1u);
        if (test.button != nullptr) {
            GtkWidget* button = GtkDialogUser::buttonLabelled(window, test.button);
            ASSERT_NE(button, nullptr);
            gtk_button_clicked(GTK_BUTTON(button));
        } else {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
        }
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return !log.empty(); }, HALF_A_MINUTE));
        platform::MainLoop::getMain().runUntilIdle();
        EXPECT_EQ(log, std::vector<std::string>{test.heard});
        EXPECT_EQ(creator.getOpenDialogs()->size(), 0u);
        EXPECT_EQ(GtkDialogUser::findShownDialog(), nullptr);
    }
}

// A game that shows boxes without end does not fill the window system with them: past the most dialogs open at
// once, a box answers as one that cannot be shown.
TEST_F(IOSDialogsOnGtkTest, ABoxPastTheMostDialogsOpenAnswersAsNotShown) {
    const std::size_t most = ios::com::tessarine::core::gui::IOSMessageBox::MOST_OPEN_DIALOGS;
    for (std::size_t i = 0; i <= most; ++i) {
        creator
            .createMessageBox("Box " + std::to_string(i), "", std::make_shared<PressRecorder>(log),
                              MessageBox::TWO_BUTTONS, "Yes", "No", "Cancel")
            ->show();
    }
    EXPECT_EQ(creator.getOpenDialogs()->size(), most);
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([this]() { return !log.empty(); }, HALF_A_MINUTE));
    EXPECT_EQ(log, std::vector<std::string>{"pressed 1"});
    while (const auto open = creator.getOpenDialogs()->getOldest()) {
        creator.getOpenDialogs()->remove(open.get());
    }
}

TEST_F(IOSDialogsOnGtkTest, AProgressDialogsBarFollowsItsValueAndItsCancelReachesTheCallbackOnce) {
    int cancels = 0;
    const SPProgressDialog dialog = creator.createProgressDialog();
    dialog->setCancelCallback([&cancels]() { ++cancels; });
    dialog->setMaxValue(200);
    dialog->setProgressValue(50);
    dialog->show();
    GtkWidget* window = shownDialog();
    ASSERT_NE(window, nullptr);
    const std::vector<GtkWidget*> bars = GtkDialogUser::widgetsOf(window, GTK_TYPE_PROGRESS_BAR);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bars[0])), 0.25);
    dialog->increaseProgressValue(100);
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bars[0])), 0.75);
    gtk_button_clicked(GTK_BUTTON(GtkDialogUser::buttonLabelled(window, "Cancel")));
    EXPECT_TRUE(platform::MainLoop::getMain().runUntil([&cancels]() { return cancels > 0; }, HALF_A_MINUTE));
    platform::MainLoop::getMain().runUntilIdle();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(creator.getOpenDialogs()->size(), 0u);
    EXPECT_EQ(GtkDialogUser::findShownDialog(), nullptr);
}

} // namespace
