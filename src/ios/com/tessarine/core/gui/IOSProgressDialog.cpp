/*
 * Keeps the state of a progress dialog for use from several threads and carries its visible
 * changes to the loop thread. A mutex guards the state; a method changes it under the lock, takes
 * a copy as a View where one is needed, and hands the visible part to forwardLocked. That runs the
 * part at once or posts it, so that changes show in the order they were made. showView, logView
 * and hideView then do the logging, the queue and the GTK window. A dialog is shown once and
 * hidden once: neither flag is ever cleared.
 */
#include "ios/com/tessarine/core/gui/IOSProgressDialog.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"
#include "platform/GtkProgressDialog.h"
#include "platform/MainLoop.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSProgressDialog)

namespace {

// The one button a progress dialog may have.
const char* const CANCEL_TEXT = "Cancel";

// The division is done in double, as whole numbers would give 0 until the end: 3 of 4 gives 0.75,
// and 5 of 4 is cut to 1.0.
platform::GtkDialogToolkit::ProgressContent nativeContentOf(const std::string& message, bool indeterminate,
                                                            uint32 value, uint32 maxValue, bool cancelButton) {
    platform::GtkDialogToolkit::ProgressContent content;
    content.message = message;
    content.indeterminate = indeterminate;
    // No maximum yet shows an empty bar; a value past it, a full one.
    content.fraction = maxValue == 0 ? 0.0 : std::min(1.0, static_cast<double>(value) / maxValue);
    content.cancelButton = cancelButton;
    return content;
}

} // namespace

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSProgressDialog::IOSProgressDialog() : IOSProgressDialog(platform::MainLoop::getMain(), nullptr) {
}

IOSProgressDialog::IOSProgressDialog(platform::MainLoop& loop, const std::shared_ptr<IOSDialogQueue>& openDialogs,
                                     bool nativeDialog)
    : loop(loop), openDialogs(openDialogs), nativeDialog(nativeDialog), maxValue(0), progressValue(0),
      indeterminate(false), shown(false), hidden(false), pendingChanges(0) {
}

IOSProgressDialog::~IOSProgressDialog() = default;

void IOSProgressDialog::setMaxValue(uint32 value) {
    std::unique_lock<std::mutex> lock(mutex);
    maxValue = value;
}

uint32 IOSProgressDialog::getMaxValue() {
    std::lock_guard<std::mutex> lock(mutex);
    return maxValue;
}

void IOSProgressDialog::setProgressValue(uint32 value) {
    std::unique_lock<std::mutex> lock(mutex);
    progressValue = value;
    forwardViewLocked(lock);
}

void IOSProgressDialog::increaseProgressValue(uint32 delta) {
    // One step under the lock, so that increases from several threads all count.
    std::unique_lock<std::mutex> lock(mutex);
    // The sum is not held to the maximum here; nativeContentOf limits the bar, while the log shows
    // the value as it is.
    progressValue += delta;
    forwardViewLocked(lock);
}

uint32 IOSProgressDialog::getProgressValue() {
    std::lock_guard<std::mutex> lock(mutex);
    return progressValue;
}

void IOSProgressDialog::show() {
    std::unique_lock<std::mutex> lock(mutex);
    if (shown) {
        return;
    }
    shown = true;
    // The view is copied now, under the lock, so a posted show displays the state at this call and
    // later changes follow as views of their own.
    const View view = viewLocked();
    forwardLocked(lock, [this, view]() { showView(view); });
}

void IOSProgressDialog::hide() {
    std::unique_lock<std::mutex> lock(mutex);
    // Hiding before the first show does nothing and leaves the dialog free to be shown later.
    if (!shown || hidden) {
        return;
    }
    hidden = true;
    forwardLocked(lock, [this]() { hideView(false); });
}

void IOSProgressDialog::setIndeterminate(bool indeterminate) {
    std::unique_lock<std::mutex> lock(mutex);
    this->indeterminate = indeterminate;
    forwardViewLocked(lock);
}

bool IOSProgressDialog::isIndeterminate() {
    std::lock_guard<std::mutex> lock(mutex);
    return indeterminate;
}

void IOSProgressDialog::setStatusMessage(const std::string& message) {
    std::unique_lock<std::mutex> lock(mutex);
    statusMessage = message;
    forwardViewLocked(lock);
}

std::string IOSProgressDialog::getStatusMessage() {
    std::lock_guard<std::mutex> lock(mutex);
    return statusMessage;
}

void IOSProgressDialog::setCancelCallback(const CancelCallback& callback) {
    std::lock_guard<std::mutex> lock(mutex);
    // pressButton reads the callback at the press, so one replaced while the dialog is up is the
    // one that runs.
    cancelCallback = callback;
}

bool IOSProgressDialog::hasCancelButton() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<bool>(cancelCallback);
}

std::string IOSProgressDialog::getKindName() const {
    return "Progress dialog";
}

std::string IOSProgressDialog::getDialogTitle() {
    return "";
}

std::string IOSProgressDialog::getDialogMessage() {
    return getStatusMessage();
}

std::vector<std::string> IOSProgressDialog::getButtonTexts() {
    return hasCancelButton() ? std::vector<std::string>{CANCEL_TEXT} : std::vector<std::string>();
}

// The index is ignored, as there is one button at most. Without a callback there is no button, and
// the press does nothing.
void IOSProgressDialog::pressButton(int32) {
    std::unique_lock<std::mutex> lock(mutex);
    // A copy, so the callback can run without the lock and may itself call this dialog's methods
    // or replace the callback.
    const CancelCallback callback = cancelCallback;
    if (hidden || !callback) {
        return;
    }
    // Set before forwarding, so a second press, hide or cancel arriving before the change has run
    // finds the dialog gone and the callback runs once.
    hidden = true;
    // The callback comes after the dialog has gone, as the user sees it.
    forwardLocked(lock, [this, callback]() {
        hideView(true);
        callOutside("The progress dialog's cancel callback", callback);
    });
}

// Closes without calling the callback, unlike pressButton.
void IOSProgressDialog::cancel() {
    std::unique_lock<std::mutex> lock(mutex);
    if (hidden) {
        return;
    }
    hidden = true;
    forwardLocked(lock, [this]() { hideView(true); });
}

// Expects the lock to be held. A change runs at once if no earlier one is waiting and this is the
// loop thread; otherwise it is posted. If a worker has posted 40 and the loop thread then sets 50,
// one change is pending, so 50 is posted behind 40 and the bar does not jump back.
void IOSProgressDialog::forwardLocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& change) {
    const std::shared_ptr<IOSProgressDialog> self =
        std::dynamic_pointer_cast<IOSProgressDialog>(weak_from_this().lock());
    if (!self || (pendingChanges == 0 && loop.isLoopThread())) {
        // Nothing is on its way: the change shows now, in its turn. A dialog without an owner cannot wait on the
        // loop, so it changes at once too.
        lock.unlock();
        // The lock must be released by now: hideView takes the same mutex through
        // getStatusMessage, and a cancel callback may call back into the dialog.
        change();
        return;
    }
    // Counted before posting and still under the lock, so no other thread can see the change as
    // posted but not pending. The task holds self, which keeps the raw this inside change valid
    // until it has run.
    ++pendingChanges;
    const bool posted = loop.post([self, change]() {
        change();
        // Counted down after the change, so that anything the change itself sets off on the loop
        // thread is queued behind those already posted instead of overtaking them.
        std::lock_guard<std::mutex> done(self->mutex);
        --self->pendingChanges;
    });
    if (!posted) {
        // The program's run is over: nobody sees the dialog any more.
        --pendingChanges;
    }
}

void IOSProgressDialog::forwardViewLocked(std::unique_lock<std::mutex>& lock) {
    // Before show and after hiding, changes are merely stored; show picks up the stored state in
    // its view.
    if (!shown || hidden) {
        return;
    }
    const View view = viewLocked();
    forwardLocked(lock, [this, view]() { logView(view); });
}

// Reads the fields directly because the caller holds the mutex; the getters would lock it a second
// time.
IOSProgressDialog::View IOSProgressDialog::viewLocked() const {
    return View{maxValue, progressValue, indeterminate, statusMessage, static_cast<bool>(cancelCallback)};
}

void IOSProgressDialog::showView(const View& view) {
    // Without a known maximum an amount such as "3 of 10" has no meaning, so this line leaves it
    // out.
    if (view.indeterminate || view.maxValue == 0) {
        QPLX_LOG_INFO("Progress dialog shown: %s", view.statusMessage);
    } else {
        QPLX_LOG_INFO("Progress dialog shown: %s (%u of %u)", view.statusMessage, view.progressValue, view.maxValue);
    }
    logShown(getKindName(), "", view.statusMessage,
             view.cancelButton ? std::vector<std::string>{CANCEL_TEXT} : std::vector<std::string>(),
             view.indeterminate ? std::string("indeterminate")
                                : std::to_string(view.progressValue) + " of " + std::to_string(view.maxValue));
    const std::shared_ptr<IOSProgressDialog> self =
        std::dynamic_pointer_cast<IOSProgressDialog>(weak_from_this().lock());
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        // The queue is given a shared pointer, so a dialog without an owner cannot be answered
        // through it.
        if (self) {
            queue->add(self);
        }
    }
    // GTK is the loop thread's alone; a dialog without an owner changes on the caller's thread.
    if (nativeDialog && self && loop.isLoopThread()) {
        const std::weak_ptr<IOSProgressDialog> weakSelf = self;
        // The click callback reaches the loop through this pointer and the dialog through
        // weakSelf, so it never uses a raw this that may be gone.
        platform::MainLoop* dialogLoop = &loop;
        // The callback runs on a later pass, outside GTK's handling of the click.
        nativeWindow.reset(new platform::GtkProgressDialog(
            nativeContentOf(view.statusMessage, view.indeterminate, view.progressValue, view.maxValue,
                            view.cancelButton),
            [weakSelf, dialogLoop]() {
                dialogLoop->post([weakSelf]() {
                    if (const std::shared_ptr<IOSProgressDialog> dialog = weakSelf.lock()) {
                        dialog->cancelNatively();
                    }
                });
            }));
    }
}

// With a callback set, pressButton marks the dialog hidden and cancel then returns at once.
// Without one, pressButton does nothing and cancel does the hiding.
void IOSProgressDialog::cancelNatively() {
    pressButton(0);
    // With the callback taken away meanwhile, the dialog has still gone from the user's screen.
    cancel();
}

void IOSProgressDialog::hideView(bool byUser) {
    // A window is created on the loop thread and must be destroyed there too. A dialog without an
    // owner may get here on another thread, but showView made no window for it.
    if (loop.isLoopThread()) {
        nativeWindow.reset();
    }
    QPLX_LOG_INFO("Progress dialog hidden: %s", getStatusMessage());
    QPLX_LOG_INFO_MODULE("GUI", "Progress dialog hidden%s", byUser ? " by the user" : "");
    if (const std::shared_ptr<IOSDialogQueue> queue = openDialogs.lock()) {
        queue->remove(this);
    }
}

// Brings the window up to date as well as logging, from the copied view and not the current
// fields, which may already be newer.
void IOSProgressDialog::logView(const View& view) {
    if (nativeWindow && loop.isLoopThread()) {
        nativeWindow->update(nativeContentOf(view.statusMessage, view.indeterminate, view.progressValue, view.maxValue,
                                             view.cancelButton));
    }
    if (view.indeterminate) {
        QPLX_LOG_DEBUG_MODULE("GUI", "Progress dialog: indeterminate, message \"%s\"", view.statusMessage);
    } else {
        QPLX_LOG_DEBUG_MODULE("GUI", "Progress dialog: %u of %u, message \"%s\"", view.progressValue, view.maxValue,
                              view.statusMessage);
    }
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
