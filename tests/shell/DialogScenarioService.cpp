// A service for the program's dialog tests: it shows the dialogs of one
// scenario, named by DIALOGTEST_SCENARIO, at given ticks, and tells on
// standard output ("dialogtest: ...") what their listeners and callbacks
// hear, so that a simulation file can answer them and a test can read the
// answers. Scenarios:
// - message-boxes: boxes of layouts 0 to 3 (Yes, No, Cancel), the second
//   with two listeners, then one without a listener;
// - text-dialogs: a dialog accepted, one cancelled, one closed by the
//   platform, one dismissed by code, and odd keyboard and return keys;
// - progress-dialogs: one without and one with a cancel callback;
// - throwing-listeners: a box and a text dialog whose listeners throw.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/framework/ApplicationAdapter.h"
#include "com/tessarine/core/framework/Service.h"
#include "com/tessarine/core/framework/ServiceContext.h"
#include "com/tessarine/core/gui/GUICreator.h"

namespace shelltest {

using namespace com::tessarine::core;
using namespace com::tessarine::core::framework;
using namespace com::tessarine::core::gui;

namespace {

void tell(const std::string& notice) {
    std::printf("dialogtest: %s\n", notice.c_str());
    std::fflush(stdout);
}

class BoxListener : public MessageBoxListener {
public:
    BoxListener(const std::string& name, bool throws) : name(name), throws(throws) {}
    void messageBoxButtonPressed(const SPMessageBoxEvent& event) override {
        tell(name + " heard button " + std::to_string(event->getButtonIndex()));
        if (throws) {
            throw std::runtime_error(name + " fails on purpose");
        }
    }
    SPClass getClass() const override { return MessageBoxListener::classObject; }

private:
    const std::string name;
    const bool throws;
};

class TextListener : public TextDialogListener {
public:
    TextListener(const std::string& name, bool throws) : name(name), throws(throws) {}
    void textDialogFinished(const SPTextDialog& dialog) override {
        tell(name + " finished with \"" + dialog->getText() + "\"");
        fail();
    }
    void textDialogCancelled(const SPTextDialog& dialog) override {
        tell(name + " cancelled with \"" + dialog->getText() + "\"");
        fail();
    }
    SPClass getClass() const override { return TextDialogListener::classObject; }

private:
    void fail() const {
        if (throws) {
            throw std::runtime_error(name + " fails on purpose");
        }
    }

    const std::string name;
    const bool throws;
};

} // namespace

class DialogScenarioService : public ApplicationAdapter, public Service {
    QPLX_CLASS_OBJECT
public:
    uint32 getVersionMajor() override { return 0; }
    uint32 getVersionMinor() override { return 0; }
    uint32 getVersionRevision() override { return 1; }
    std::string getVersion() override { return "dialog-test"; }
    void init(const SPServiceContext&) override {
        const char* const name = std::getenv("DIALOGTEST_SCENARIO");
        scenario = name != nullptr ? name : "";
    }
    void end() override {}
    void dependenciesSolved(const SPServiceContext&) override {}

    // The dialogs of a scenario come up before the first frame's lines, and at the ticks named below.
    void applicationLaunched(const SPApplicationEvent&) override { step(0); }
    void applicationTick(const SPApplicationEvent&) override { step(++ticks); }

private:
    void step(uint32 tick) {
        if (scenario == "message-boxes") {
            messageBoxes(tick);
        } else if (scenario == "text-dialogs") {
            textDialogs(tick);
        } else if (scenario == "progress-dialogs") {
            progressDialogs(tick);
        } else if (scenario == "throwing-listeners") {
            throwingListeners(tick);
        }
    }

    static SPGUICreator creator() { return Application::getInstance()->getGUICreator(); }

    static void messageBoxes(uint32 tick) {
        if (tick != 0) {
            return;
        }
        const auto first = std::make_shared<BoxListener>("first", false);
        const auto second = std::make_shared<BoxListener>("second", false);
        creator()->createMessageBox("Layout 0", "One button", first, 0, "Yes", "No", "Cancel")->show();
        const SPMessageBox two =
            creator()->createMessageBox("Layout 1", "Two buttons", first, 1, "Yes", "No", "Cancel");
        two->addMessageBoxListener(second);
        two->show();
        creator()->createMessageBox("Layout 2", "Three buttons", first, 2, "Yes", "No", "Cancel")->show();
        creator()->createMessageBox("Layout 3", "Unknown layout", first, 3, "Yes", "No", "Cancel")->show();
        creator()->createMessageBox("Nobody", "No listener", nullptr, 1, "Yes", "No", "Cancel")->show();
    }

    void textDialogs(uint32 tick) {
        if (tick == 0 || tick == 3 || tick == 5 || tick == 7) {
            const std::string names[] = {"Accepted", "", "", "Cancelled", "", "Closed", "", "Dismissed"};
            dialog = creator()->createTextDialog();
            dialog->setTitle(names[tick]);
            dialog->setMessage("Your name?");
            dialog->setText("old text");
            dialog->setCancelButtonText("Cancel");
            dialog->setAcceptButtonText("OK");
            dialog->addTextDialogListener(std::make_shared<TextListener>(names[tick], false));
            if (tick == 0) {
                dialog->setKeyboardType(12);
                dialog->setReturnKeyType(11);
            } else {
                dialog->setKeyboardType(4);
                dialog->setReturnKeyType(2);
            }
            dialog->show();
            dialog->show();
        } else if (tick == 8) {
            dialog->dismiss();
        }
    }

    void progressDialogs(uint32 tick) {
        if (tick == 0) {
            progress = creator()->createProgressDialog();
            progress->setStatusMessage("Without a cancel button");
            progress->setIndeterminate(true);
            progress->show();
        } else if (tick == 2) {
            progress->hide();
            progress = creator()->createProgressDialog();
            progress->setStatusMessage("Loading");
            progress->setMaxValue(100);
            progress->setProgressValue(35);
            progress->setCancelCallback([]() { tell("cancel callback called"); });
            progress->show();
            progress->increaseProgressValue(10);
            tell("progress " + std::to_string(progress->getProgressValue()));
        } else if (tick == 5) {
            // Hidden for good: nothing shows.
            progress->show();
        }
    }

    static void throwingListeners(uint32 tick) {
        if (tick != 0) {
            return;
        }
        creator()
            ->createMessageBox("Throwing", "Its listener throws", std::make_shared<BoxListener>("thrower", true), 1,
                               "Yes", "No", "")
            ->show();
        const SPTextDialog text = creator()->createTextDialog();
        text->setTitle("Throwing text");
        text->addTextDialogListener(std::make_shared<TextListener>("text thrower", true));
        text->show();
    }

    std::string scenario;
    uint32 ticks = 0;
    SPTextDialog dialog;
    SPProgressDialog progress;
};

} // namespace shelltest

QPLX_REGISTER_CLASS(shelltest::DialogScenarioService)
