#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSTEXTDIALOG_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSTEXTDIALOG_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/gui/AbstractTextDialog.h"
#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

namespace platform {
class GtkTextDialog;
}

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSTextDialog
 The platform's text dialog. Showing one writes it to the log, and, made
 with a dialog queue, it waits there while open: to be answered by the
 simulation file, or, made as a native dialog, by the user in GTK's dialog
 (GtkTextDialog), whose answer reaches the listeners on a later pass of the
 main loop. Without a queue it stays open. One dialog is open at
 most once: show while it is open does nothing. Its field starts with the
 dialog's text; button 1 (accept) stores the field as the text, then tells
 the listeners it finished; button 0 (cancel) and the platform closing it
 tell them it was cancelled. Main thread only; it must be owned by a shared
 pointer to be answered.
*/
class IOSTextDialog : public ::com::tessarine::core::gui::AbstractTextDialog, public IOSOpenDialog {
    QPLX_CLASS_OBJECT
public:
    /*! Keyboard and return-key kinds the platform knows; others show the default keyboard and the done key. */
    static const int32 LAST_KEYBOARD_TYPE = 9;
    static const int32 LAST_RETURN_KEY_TYPE = 10;
    static const int32 DONE_RETURN_KEY_TYPE = 9;

    /*! A dialog that is only logged. */
    IOSTextDialog();
    explicit IOSTextDialog(const std::shared_ptr<IOSDialogQueue>& openDialogs);
    /*! The same, shown in GTK's dialog when nativeDialog (GtkDialogs must have started). */
    IOSTextDialog(const std::shared_ptr<IOSDialogQueue>& openDialogs, bool nativeDialog);
    ~IOSTextDialog() override;

    void show() override;
    void dismiss() override;

    /*! Whether it is open. */
    bool isShown() const;
    /*! The keyboard and return key the field shows: the dialog's, or the default for an unknown kind. */
    int32 getShownKeyboardType();
    int32 getShownReturnKeyType() const;

    std::string getKindName() const override;
    std::string getDialogTitle() override;
    std::string getDialogMessage() override;
    std::vector<std::string> getButtonTexts() override;
    void pressButton(int32 index) override;
    void cancel() override;
    bool hasTextField() const override;
    void fillTextField(const std::string& text) override;

private:
    void showNativeDialog(const std::shared_ptr<IOSTextDialog>& self);
    // The user answered the native dialog of the showing numbered serial.
    void answerNatively(uint32 serial, bool accepted, const std::string& text);

    std::weak_ptr<IOSDialogQueue> openDialogs;
    bool shown;
    std::string fieldText;
    const bool nativeDialog;
    std::unique_ptr<platform::GtkTextDialog> nativeWindow;
    uint32 showings; // how often it was shown: an answer on its way belongs to one showing
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
