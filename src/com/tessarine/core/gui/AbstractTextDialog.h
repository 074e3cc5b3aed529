#ifndef COM_TESSARINE_CORE_GUI_ABSTRACTTEXTDIALOG_H
#define COM_TESSARINE_CORE_GUI_ABSTRACTTEXTDIALOG_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/TextDialog.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class AbstractTextDialog
 What every platform's text dialog shares: the texts, the keyboard and
 return-key kinds as given (the platform decides what an unknown kind
 shows), and the listeners. show and dismiss are the platform's, which calls
 the two notify operations when the dialog is answered. Main thread only.
*/
class AbstractTextDialog : public Object, public TextDialog {
    QPLX_CLASS_OBJECT
public:
    ~AbstractTextDialog() override;

    void setText(const std::string& text) override;
    std::string getText() override;
    void setKeyboardType(int32 type) override;
    int32 getKeyboardType() override;
    void setReturnKeyType(int32 type) override;
    void setTitle(const std::string& title) override;
    void setMessage(const std::string& message) override;
    void setAcceptButtonText(const std::string& text) override;
    void setCancelButtonText(const std::string& text) override;
    std::string getTitle() override;
    std::string getMessage() override;
    std::string getAcceptButtonText() override;
    std::string getCancelButtonText() override;
    void addTextDialogListener(const SPTextDialogListener& listener) override;
    void removeTextDialogListener(const SPTextDialogListener& listener) override;

    /*!
     Tells every listener, in order over a copy of the list, that the dialog
     was accepted, or cancelled. The dialog must be owned by a shared pointer.
    */
    virtual void notifyTextDialogListenersFinished();
    virtual void notifyTextDialogListenersCancelled();

protected:
    AbstractTextDialog();

    /*! The return-key kind as given; the interface has no getter for it, the platform needs one. */
    int32 getReturnKeyType() const;

private:
    std::string text;
    std::string title;
    std::string cancelButtonText;
    std::string acceptButtonText;
    std::string message;
    int32 keyboardType;
    int32 returnKeyType;
    util::ListenerList<TextDialogListener> listeners;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
