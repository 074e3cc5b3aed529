/*
 * Shows a message with up to three buttons and brings the answer to the listeners. After logging,
 * show takes one of three ways: into the dialog queue, into a GTK window, or straight to the
 * answer of a box that cannot be shown. The last two post their answer to the main loop and end in
 * pressButton, which is also what an answerer from the queue calls. The queue is held weakly, so
 * each use first checks that it still exists.
 */
#include "ios/com/tessarine/core/gui/IOSMessageBox.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "platform/GtkMessageBox.h"
#include "platform/MainLoop.h"

QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSMessageBox)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

const std::size_t IOSMessageBox::MOST_OPEN_DIALOGS;

// With no queue to wait in, such a box is logged by show and gets no answer.
IOSMessageBox::IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                             const std::string& text2, const std::string& text3)
    : IOSMessageBox(title, message, kind, text1, text2, text3, nullptr, QUEUE, "") {
}

IOSMessageBox::IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                             const std::string& text2, const std::string& text3,
                             const std::shared_ptr<IOSDialogQueue>& openDialogs, Answerer answerer,
                             const std::string& unshownBecause)
    : title(title), message(message), kind(kind), texts{text1, text2, text3}, openDialogs(openDialogs),
      answerer(answerer), unshownBecause(unshownBecause) {
}

IOSMessageBox::~IOSMessageBox() = default;

void IOSMessageBox::show() {
    const std::vector<std::string> buttons = getShownButtonTexts();
    if (answerer == QUEUE) {
        QPLX_LOG_INFO("Message box '%s': %s %s (no native dialogs here: no button will be pressed)", title, message,
                      describeButtons(buttons));
    }
    logShown(getKindName(), title, message, buttons, "");
    // The answer comes after show has returned, so something must own the box until then. Without
    // a shared owner this is null and the box stays merely logged.
    const std::shared_ptr<IOSMessageBox> self = std::dynamic_pointer_cast<IOSMessageBox>(weak_from_this().lock());
    if (!self) {
        return;
    }
    switch (answerer) {
    case QUEUE:
        if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
            queue->add(self);
        }
        break;
    case USER:
        showInGtk(self);
        break;
    case NOBODY:
        answerUnshown(self, unshownBecause);
        break;
    }
}

// The posted task holds self, a shared pointer, so the box lives until its listeners have heard,
// even if the caller drops it at once.
void IOSMessageBox::answerUnshown(const std::shared_ptr<IOSMessageBox>& self, const std::string& why) {
    QPLX_LOG_ERROR("The message box '%s' cannot be shown: %s", title, why);
    // Answered after the caller goes on, as a box on the screen would be.
    platform::MainLoop::getMain().post([self]() { self->answerUnpressed("not shown"); });
}

void IOSMessageBox::showInGtk(const std::shared_ptr<IOSMessageBox>& self) {
    if (nativeWindow) {
        return;
    }
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        // The queue's size counts the dialogs waiting in it, not just this class's boxes. With 16
        // there, the next box is answered as unshown and never enters the queue.
        if (queue->size() >= MOST_OPEN_DIALOGS) {
            answerUnshown(self, std::to_string(MOST_OPEN_DIALOGS) + " dialogs are open already");
            return;
        }
        queue->add(self);
    }
    platform::GtkDialogToolkit::MessageContent content;
    content.title = title;
    content.message = message;
    content.buttons = getShownButtonTexts();
    // The box owns the window that is given the callback, so a shared pointer in there could keep
    // the box alive through its own window. With a weak one, a box dropped meanwhile gets no
    // answer.
    const std::weak_ptr<IOSMessageBox> weakSelf = self;
    // The listeners hear the answer on a later pass, outside GTK's handling of the click or key.
    nativeWindow.reset(new platform::GtkMessageBox(content, [weakSelf](int button) {
        platform::MainLoop::getMain().post([weakSelf, button]() {
            if (const std::shared_ptr<IOSMessageBox> box = weakSelf.lock()) {
                box->answerNatively(button);
            }
        });
    }));
}

void IOSMessageBox::answerNatively(int32 button) {
    // Window and queue entry go before the listeners are told, so a listener can show this same
    // box again: showInGtk would return early while nativeWindow is set.
    nativeWindow.reset();
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        queue->remove(this);
    }
    if (button >= 0) {
        QPLX_LOG_INFO_MODULE("GUI", "%s \"%s\": button %d [%s] pressed", getKindName(), title, button,
                             getShownButtonTexts()[button]);
        pressButton(button);
    } else {
        answerUnpressed("closed without a button");
    }
}

void IOSMessageBox::answerUnpressed(const std::string& why) {
    // The closing button is one of those shown, so it is a valid index into the texts: a box with
    // one button gives 0 of 1, one with three gives 1 of 3.
    const int32 button = getClosingButton();
    QPLX_LOG_INFO_MODULE("GUI", "%s \"%s\": %s, which answers button %d [%s]", getKindName(), title, why, button,
                         getShownButtonTexts()[button]);
    pressButton(button);
}

std::vector<std::string> IOSMessageBox::getShownButtonTexts() const {
    // The texts beyond the kind's count are dropped even when they were given: TWO_BUTTONS copies
    // texts[0] and texts[1] and leaves out texts[2].
    const int32 shown = kind == THREE_BUTTONS ? 3 : kind == TWO_BUTTONS ? 2 : 1;
    return std::vector<std::string>(texts, texts + shown);
}

int32 IOSMessageBox::getClosingButton() const {
    return kind == TWO_BUTTONS || kind == THREE_BUTTONS ? 1 : 0;
}

std::string IOSMessageBox::getKindName() const {
    return "Message box";
}

std::string IOSMessageBox::getDialogTitle() {
    return title;
}

std::string IOSMessageBox::getDialogMessage() {
    return message;
}

std::vector<std::string> IOSMessageBox::getButtonTexts() {
    return getShownButtonTexts();
}

// Neither checks the index nor takes the box out of the queue; both are up to the caller.
// Capturing this is enough, as callOutside runs the call before it returns.
void IOSMessageBox::pressButton(int32 index) {
    callOutside("A listener of the message box '" + title + "'", [this, index]() { notifyMessageBoxListeners(index); });
}

void IOSMessageBox::cancel() {
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
