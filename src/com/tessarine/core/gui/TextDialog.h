#ifndef COM_TESSARINE_CORE_GUI_TEXTDIALOG_H
#define COM_TESSARINE_CORE_GUI_TEXTDIALOG_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/TextDialogListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class TextDialog
 A platform dialog that asks for one line of text: a title, a message, a
 text field that starts with the dialog's text, a cancel button (index 0) and
 an accept button (index 1). Accepting stores the typed text, then tells the
 listeners textDialogFinished; cancelling (the button, or the platform
 closing the dialog) tells them textDialogCancelled and keeps the text.
 dismiss closes the dialog without telling anyone. Main thread only.
*/
class TextDialog {
public:
    virtual ~TextDialog();

    virtual void setText(const std::string& text) = 0;
    virtual std::string getText() = 0;
    /*! The platform's keyboard kind: 0 to 9; any other value shows the default keyboard (0). */
    virtual void setKeyboardType(int32 type) = 0;
    virtual int32 getKeyboardType() = 0;
    /*! The platform's return-key kind: 0 to 10; any other value shows the done key (9), the default. */
    virtual void setReturnKeyType(int32 type) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setMessage(const std::string& message) = 0;
    virtual void setAcceptButtonText(const std::string& text) = 0;
    virtual void setCancelButtonText(const std::string& text) = 0;
    virtual std::string getTitle() = 0;
    virtual std::string getMessage() = 0;
    virtual std::string getAcceptButtonText() = 0;
    virtual std::string getCancelButtonText() = 0;
    /*! Opens the dialog; nothing while it is open already. */
    virtual void show() = 0;
    /*! Closes an open dialog; no listener hears of it. */
    virtual void dismiss() = 0;
    /*! Appends listener unless it is there already; throws NullPointerException for an empty one. */
    virtual void addTextDialogListener(const SPTextDialogListener& listener) = 0;
    /*! Removes the first entry that is listener; nothing when it is not there. */
    virtual void removeTextDialogListener(const SPTextDialogListener& listener) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<TextDialog> SPTextDialog;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
