#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSPROGRESSDIALOG_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSPROGRESSDIALOG_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com/tessarine/core/gui/ProgressDialog.h"
#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

namespace platform {
class GtkProgressDialog;
class MainLoop;
}

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSProgressDialog
 The platform's progress dialog. What a user sees is written to the log
 (shown and hidden at INFO, each change of the bar, the indicator or the
 message at DEBUG, module "GUI"), and, made as a native dialog, shown in
 GTK's dialog (GtkProgressDialog). Made with a dialog queue, a shown dialog
 waits there until it is hidden, and its Cancel button (index 0, there only
 while a cancel callback is set) can be pressed, by the simulation file or
 in the native dialog: that hides it, then calls the callback (for the
 native dialog's, on a later pass of the main loop).

 A dialog shows at most once: show after hide shows nothing.

 Any thread may call every operation. The values are kept under a lock and
 read back at once; what the user would see changes on the main loop, in
 call order, without the caller waiting: at once when the caller is on the
 main loop's thread and nothing of the dialog is still on its way there,
 else on a later pass. To be driven from other threads the dialog must be
 owned by a shared pointer. Values start at 0.
*/
class IOSProgressDialog : public ::com::tessarine::core::Object,
                          public ::com::tessarine::core::gui::ProgressDialog,
                          public IOSOpenDialog {
    QPLX_CLASS_OBJECT
public:
    /*! A dialog on the program's main loop that is only logged. */
    IOSProgressDialog();
    /*!
     A dialog whose changes show on loop and which waits in openDialogs (when not empty) while shown; in GTK's
     dialog too when nativeDialog (GtkDialogs must have started).
    */
    IOSProgressDialog(platform::MainLoop& loop, const std::shared_ptr<IOSDialogQueue>& openDialogs,
                      bool nativeDialog = false);
    ~IOSProgressDialog() override;

    void setMaxValue(uint32 value) override;
    uint32 getMaxValue() override;
    void setProgressValue(uint32 value) override;
    void increaseProgressValue(uint32 delta) override;
    uint32 getProgressValue() override;
    void show() override;
    void hide() override;
    void setIndeterminate(bool indeterminate) override;
    bool isIndeterminate() override;
    void setStatusMessage(const std::string& message) override;
    std::string getStatusMessage() override;
    void setCancelCallback(const CancelCallback& callback) override;

    /*! Whether a cancel button would show: while a cancel callback is set. */
    bool hasCancelButton() const;

    std::string getKindName() const override;
    std::string getDialogTitle() override;
    std::string getDialogMessage() override;
    std::vector<std::string> getButtonTexts() override;
    /*! Cancel: hides the dialog, then calls the cancel callback once; what it throws is logged. */
    void pressButton(int32 index) override;
    /*! The platform closes it: hidden, no callback. */
    void cancel() override;

private:
    // What the user sees, as of one call: handed to the main loop's thread.
    struct View {
        uint32 maxValue;
        uint32 progressValue;
        bool indeterminate;
        std::string statusMessage;
        bool cancelButton;
    };

    // Brings change to the main loop's thread (see the class description). Called with the lock held.
    void forwardLocked(std::unique_lock<std::mutex>& lock, const std::function<void()>& change);
    // A visible change of the bar, indicator or message, when the dialog is on screen.
    void forwardViewLocked(std::unique_lock<std::mutex>& lock);
    View viewLocked() const;
    void showView(const View& view);
    void hideView(bool byUser);
    void logView(const View& view);
    // The user pressed the native dialog's Cancel.
    void cancelNatively();

    platform::MainLoop& loop;
    const std::weak_ptr<IOSDialogQueue> openDialogs;
    const bool nativeDialog;
    std::unique_ptr<platform::GtkProgressDialog> nativeWindow; // on the loop's thread only

    mutable std::mutex mutex; // guards everything below
    uint32 maxValue;
    uint32 progressValue;
    bool indeterminate;
    std::string statusMessage;
    CancelCallback cancelCallback;
    bool shown;            // show was called
    bool hidden;           // hide was called after show
    uint32 pendingChanges; // changes posted to the loop that have not run yet
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
