/*
 * Checks how typed lines of words answer the dialogs an iOS GUI creator has open, without a
 * window. Showing a dialog puts it in the creator's queue, and the responder, built on that same
 * queue, applies each line to the oldest one or throws when the line does not fit. Listeners write
 * to a log shared by the fixture, so a test can compare who heard what, and in which order. The
 * last test changes a progress dialog from a second thread and then runs the main loop to let the
 * display catch up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSDialogResponder.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSTextDialog.h"
#include "platform/MainLoop.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using ios::com::tessarine::core::gui::IOSDialogResponder;
using ios::com::tessarine::core::gui::IOSGUICreator;
using ios::com::tessarine::core::gui::IOSTextDialog;

namespace {

// Tells a shared log what it hears: "name button N", "name finished TEXT", "name cancelled TEXT".
class Recorder : public MessageBoxListener, public TextDialogListener {
public:
    Recorder(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    void messageBoxButtonPressed(const SPMessageBoxEvent& event) override {
        log.push_back(name + " button " + std::to_string(event->getButtonIndex()));
    }
    void textDialogFinished(const SPTextDialog& dialog) override {
        log.push_back(name + " finished " + dialog->getText());
    }
    void textDialogCancelled(const SPTextDialog& dialog) override {
        log.push_back(name + " cancelled " + dialog->getText());
    }
    // Both listener interfaces declare getClass, and this single override serves the two.
    SPClass getClass() const override { return MessageBoxListener::classObject; }

private:
    // A reference, so that several recorders fill one vector and the order between them shows.
    std::vector<std::string>& log;
    const std::string name;
};

class IOSDialogResponderTest : public ::testing::Test {
protected:
    IOSDialogResponderTest() : responder(creator.getOpenDialogs()) {}

    // Answers a line of words; false when it was refused.
    bool answer(const std::vector<std::string>& words) {
        // Only this exception type counts as a refusal; any other one escapes and fails the test.
        try {
            responder.answer(words);
            return true;
        } catch (const IllegalArgumentException&) {
            return false;
        }
    }

    // The name serves as both the dialog's title and the prefix of its log entries.
    SPTextDialog textDialog(const std::string& name, const std::string& text) {
        const SPTextDialog dialog = creator.createTextDialog();
        dialog->setTitle(name);
        dialog->setText(text);
        dialog->addTextDialogListener(std::make_shared<Recorder>(log, name));
        return dialog;
    }

    // Declared before the responder, which is built from this creator's queue.
    IOSGUICreator creator;
    IOSDialogResponder responder;
    std::vector<std::string> log;
};

TEST_F(IOSDialogResponderTest, AnswersMessageBoxesInShowOrderAndRefusesButtonsTheyDoNotShow) {
    const auto first = std::make_shared<Recorder>(log, "first");
    const auto second = std::make_shared<Recorder>(log, "second");
    const SPMessageBox box = creator.createMessageBox("One", "", first, MessageBox::TWO_BUTTONS, "Yes", "No", "Cancel");
    box->addMessageBoxListener(second);
    box->show();
    creator.createMessageBox("Two", "", first, 3, "Yes", "No", "Cancel")->show();
    creator.createMessageBox("Three", "", nullptr, MessageBox::THREE_BUTTONS, "a", "b", "c")->show();

    // Two buttons have the indexes 0 and 1, so 2 is refused. A refusal leaves the box open, and
    // the next line still answers it.
    EXPECT_FALSE(answer({"button", "2"}));
    EXPECT_TRUE(answer({"button", "1"}));
    EXPECT_EQ((std::vector<std::string>{"first button 1", "second button 1"}), log);
    // A layout of 3 shows one button.
    EXPECT_FALSE(answer({"button", "1"}));
    EXPECT_TRUE(answer({"dismiss"}));
    // Nobody hears of a dismissed box, nor of one without listeners.
    EXPECT_TRUE(answer({"button", "2"}));
    EXPECT_EQ(2u, log.size());
    EXPECT_EQ(0u, creator.getOpenDialogs()->size());

    // With no dialog left, even the well-formed first line is refused instead of being ignored.
    for (const std::vector<std::string>& broken : std::vector<std::vector<std::string>>{
             {"button", "0"}, {}, {"button"}, {"button", "x"}, {"button", "0", "1"}, {"dismiss", "now"}, {"wave"}}) {
        EXPECT_FALSE(answer(broken)) << ::testing::PrintToString(broken);
    }
}

TEST_F(IOSDialogResponderTest, TextDialogsStoreTypedTextOnlyWhenAccepted) {
    const SPTextDialog accepted = textDialog("accepted", "old");
    // Neither value comes through as set: the line logged below shows keyboard 0 for 12 and return
    // key 9 for 11.
    accepted->setKeyboardType(12);
    accepted->setReturnKeyType(11);
    ::testing::internal::CaptureStdout();
    accepted->show();
    // Showing an open dialog again must not queue it twice, as the size of 1 below confirms.
    accepted->show();
    EXPECT_TRUE(testsupport::Logged(::testing::internal::GetCapturedStdout(), "QPLX_LOG_INFO",
                                    "Text dialog shown: title \"accepted\", message \"\", buttons [][], text \"old\", "
                                    "keyboard 0, return key 9"));
    EXPECT_EQ(1u, creator.getOpenDialogs()->size());
    const SPTextDialog cancelled = textDialog("cancelled", "kept");
    cancelled->show();

    // A text line needs at least one word; several are joined with a space, giving "hello world".
    EXPECT_FALSE(answer({"text"}));
    EXPECT_TRUE(answer({"text", "hello", "world"}));
    EXPECT_TRUE(answer({"button", "1"}));
    // Typed text waits until a button closes the dialog: button 1 stores it and reports finished,
    // button 0 drops it, so "nope" is lost and the listener sees "kept".
    EXPECT_TRUE(answer({"text", "nope"}));
    EXPECT_TRUE(answer({"button", "0"}));
    EXPECT_EQ((std::vector<std::string>{"accepted finished hello world", "cancelled cancelled kept"}), log);
    EXPECT_EQ("hello world", accepted->getText());

    // Shown again, closed by the platform: cancelled; dismissed by code: nobody hears, nothing is left.
    accepted->show();
    EXPECT_TRUE(answer({"dismiss"}));
    EXPECT_EQ("accepted cancelled hello world", log.back());
    cancelled->show();
    cancelled->dismiss();
    EXPECT_FALSE(std::static_pointer_cast<IOSTextDialog>(cancelled)->isShown());
    EXPECT_FALSE(answer({"text", "late"}));
    // Two entries from the first round and one from the platform's closing; the dismissal by code
    // added none.
    EXPECT_EQ(3u, log.size());
}

TEST_F(IOSDialogResponderTest, AProgressDialogsCancelButtonHidesItThenCallsItsCallbackOnce) {
    const SPProgressDialog plain = creator.createProgressDialog();
    plain->show();
    // Without a cancel callback the dialog has no button to press.
    EXPECT_FALSE(answer({"button", "0"}));
    plain->hide();
    EXPECT_EQ(0u, creator.getOpenDialogs()->size());
    // Shown at most once.
    plain->show();
    EXPECT_EQ(0u, creator.getOpenDialogs()->size());

    const SPProgressDialog cancellable = creator.createProgressDialog();
    int calls = 0;
    cancellable->setCancelCallback([&calls, this]() {
        ++calls;
        // The dialog must already be out of the queue when the callback runs.
        EXPECT_EQ(0u, creator.getOpenDialogs()->size());
    });
    ::testing::internal::CaptureStdout();
    cancellable->show();
    EXPECT_TRUE(answer({"button", "0"}));
    // The first press removed the dialog, so a second finds nothing to answer and cannot call back
    // again.
    EXPECT_FALSE(answer({"button", "0"}));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_INFO", "Progress dialog hidden by the user"));
}

// The values are written under a lock, and what shows follows on the main loop in call order.
TEST_F(IOSDialogResponderTest, ProgressFromAnotherThreadShowsOnTheMainLoopInCallOrder) {
    platform::MainLoop& loop = platform::MainLoop::getMain();
    const SPProgressDialog dialog = creator.createProgressDialog();
    dialog->setMaxValue(100);
    dialog->show();
    ::testing::internal::CaptureStdout();
    // The lambda holds its own shared pointer, so the dialog lives as long as the worker needs it.
    std::thread worker([dialog]() {
        for (uint32 value = 1; value <= 50; ++value) {
            dialog->increaseProgressValue(1);
        }
        // Set after the last increase, so a reader that sees "Done" knows that all 50 steps are
        // written.
        dialog->setStatusMessage("Done");
        dialog->hide();
    });
    // The main thread reads while the worker writes.
    while (dialog->getStatusMessage() != "Done") {
        dialog->getProgressValue();
    }
    worker.join();
    EXPECT_EQ(50u, dialog->getProgressValue());
    // Hiding was the worker's last call, so once the queue is empty the earlier updates have been
    // shown too. The limit is five seconds in nanoseconds.
    loop.runUntil([this]() { return creator.getOpenDialogs()->size() == 0; }, 5000000000LL);
    const std::string output = ::testing::internal::GetCapturedStdout();
    std::string::size_type last = 0;
    for (uint32 value = 1; value <= 50; ++value) {
        // The words before the number keep a search for 1 from matching the line for 11 or 21.
        const std::string::size_type at =
            testsupport::positionOf(output, "Progress dialog: " + std::to_string(value) + " of 100, message \"\"");
        ASSERT_NE(std::string::npos, at) << value;
        // Positions must strictly grow from one value to the next, which proves that no update was
        // shown out of order.
        EXPECT_LT(last, at) << value;
        last = at;
    }
    // Here last is where value 50 was first shown with an empty message; the new message and the
    // hiding must both come after it.
    EXPECT_LT(last, testsupport::positionOf(output, "Progress dialog: 50 of 100, message \"Done\""));
    EXPECT_LT(last, testsupport::positionOf(output, "Progress dialog hidden"));
}

} // namespace
