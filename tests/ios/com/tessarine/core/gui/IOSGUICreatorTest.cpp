#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "ios/com/tessarine/core/gui/IOSGUICreator.h"
#include "ios/com/tessarine/core/gui/IOSMessageBox.h"
#include "ios/com/tessarine/core/gui/IOSProgressDialog.h"
#include "platform/MainLoop.h"
#include "support/ExceptionAssertions.h"
#include "support/LogAssertions.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::gui;
using ios::com::tessarine::core::gui::IOSGUICreator;
using ios::com::tessarine::core::gui::IOSMessageBox;
using ios::com::tessarine::core::gui::IOSProgressDialog;

namespace {

class PressRecorder : public MessageBoxListener {
public:
    PressRecorder(std::vector<std::string>& log, const std::string& name) : log(log), name(name) {}
    void messageBoxButtonPressed(const SPMessageBoxEvent& event) override {
        log.push_back(name + " " + std::to_string(event->getButtonIndex()) +
                      (event->getSource() ? "" : " without source"));
    }
    SPClass getClass() const override { return MessageBoxListener::classObject; }

private:
    std::vector<std::string>& log;
    std::string name;
};

TEST(IOSGUICreatorTest, MessageBoxesShowTheButtonsOfTheirKindAndTellTheirListeners) {
    IOSGUICreator creator;
    std::vector<std::string> log;
    const auto first = std::make_shared<PressRecorder>(log, "first");
    const auto second = std::make_shared<PressRecorder>(log, "second");
    const SPMessageBox box =
        creator.createMessageBox("Quit?", "Really?", first, MessageBox::TWO_BUTTONS, "Yes", "No", "Cancel");
    EXPECT_EQ((std::vector<std::string>{"Yes", "No"}),
              std::static_pointer_cast<IOSMessageBox>(box)->getShownButtonTexts());
    box->addMessageBoxListener(second);
    box->addMessageBoxListener(first);
    box->notifyMessageBoxListeners(0);
    EXPECT_EQ((std::vector<std::string>{"first 0", "second 0"}), log);

    ::testing::internal::CaptureStdout();
    box->show();
    EXPECT_TRUE(testsupport::Logged(::testing::internal::GetCapturedStdout(), "QPLX_LOG_INFO",
                                    "Message box 'Quit?': Really? [Yes][No]"));

    for (int32 index : {-1, 3}) {
        try {
            box->notifyMessageBoxListeners(index);
            ADD_FAILURE() << "pressed button " << index;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", "Unknown button type",
                                                 "notifyMessageBoxListeners"));
        }
    }
    try {
        box->addMessageBoxListener(nullptr);
        ADD_FAILURE() << "took a null listener";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.what(), "NullPointerException",
                                             "The given MessagoBoxListener cannot be null", "addMessageBoxListener"));
    }

    // Without a listener the box is made all the same, and tells nobody.
    const SPMessageBox quiet = creator.createMessageBox("t", "m", nullptr, MessageBox::THREE_BUTTONS, "a", "b", "c");
    EXPECT_EQ(3u, std::static_pointer_cast<IOSMessageBox>(quiet)->getShownButtonTexts().size());
    quiet->notifyMessageBoxListeners(2);
    EXPECT_EQ(2u, log.size());
}

// In a window where no box can be shown (no display, no GTK), the game still hears an answer: the one a user
// closing the box gives, after the caller went on.
TEST(IOSGUICreatorTest, AMessageBoxThatCannotBeShownAnswersWithItsClosingButtonAndAnError) {
    IOSGUICreator creator(true, false, "no display");
    struct Case {
        int32 kind;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {MessageBox::ONE_BUTTON, "box 0"},
        {MessageBox::TWO_BUTTONS, "box 1"},
        {MessageBox::THREE_BUTTONS, "box 1"},
        {7, "box 0"}, // an unknown kind shows one button
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        std::vector<std::string> log;
        SPMessageBox box = creator.createMessageBox("Quit?", "Really?", std::make_shared<PressRecorder>(log, "box"),
                                                    test.kind, "Yes", "No", "Cancel");
        ::testing::internal::CaptureStdout();
        box->show();
        box.reset();
        EXPECT_TRUE(log.empty());
        platform::MainLoop::getMain().runUntilIdle();
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(log, std::vector<std::string>{test.heard});
        EXPECT_TRUE(
            testsupport::Logged(output, "QPLX_LOG_ERROR", "The message box 'Quit?' cannot be shown: no display"));
        EXPECT_EQ(0u, creator.getOpenDialogs()->size());
    }
}

TEST(IOSGUICreatorTest, ProgressDialogsKeepTheirValues) {
    IOSGUICreator creator;
    const SPProgressDialog dialog = creator.createProgressDialog();
    EXPECT_NE(dialog, creator.createProgressDialog());
    dialog->setMaxValue(100);
    dialog->setProgressValue(35);
    dialog->increaseProgressValue(10);
    EXPECT_EQ(45u, dialog->getProgressValue());
    EXPECT_EQ(100u, dialog->getMaxValue());
    dialog->setStatusMessage("Loading");
    EXPECT_EQ("Loading", dialog->getStatusMessage());
    dialog->setIndeterminate(true);
    EXPECT_TRUE(dialog->isIndeterminate());

    const auto platformDialog = std::static_pointer_cast<IOSProgressDialog>(dialog);
    EXPECT_FALSE(platformDialog->hasCancelButton());
    dialog->setCancelCallback([] {});
    EXPECT_TRUE(platformDialog->hasCancelButton());
    dialog->setCancelCallback(nullptr);
    EXPECT_FALSE(platformDialog->hasCancelButton());
}

} // namespace
