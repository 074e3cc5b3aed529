#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSOPENDIALOG_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSOPENDIALOG_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSOpenDialog
 A dialog on screen, as whoever answers it in place of a user sees it (the
 simulation file, IOSDialogResponder): its kind, texts and buttons, and what
 a user can do to it. The answering side takes the dialog out of its
 IOSDialogQueue before it calls pressButton or cancel. Whatever a listener
 or callback throws is logged as an ERROR there, never passed on. Main
 thread only.
*/
class IOSOpenDialog {
public:
    virtual ~IOSOpenDialog();

    /*! "Message box", "Text dialog" or "Progress dialog". */
    virtual std::string getKindName() const = 0;
    virtual std::string getDialogTitle() = 0;
    virtual std::string getDialogMessage() = 0;
    /*! The texts of the buttons it shows, by index: only these can be pressed. */
    virtual std::vector<std::string> getButtonTexts() = 0;
    /*! Presses the button at index, one of getButtonTexts. */
    virtual void pressButton(int32 index) = 0;
    /*! The platform closes the dialog, as it does when the application loses the screen. */
    virtual void cancel() = 0;
    /*! Whether the dialog has a text field. */
    virtual bool hasTextField() const;
    /*! Types text into its field, replacing what was there; nothing without a field. */
    virtual void fillTextField(const std::string& text);

    /*! Buttons as the log shows them: each text in brackets, "[Yes][No]"; "none" for none. */
    static std::string describeButtons(const std::vector<std::string>& texts);

protected:
    /*!
     Runs call, which reaches code outside the dialog (listeners, callbacks):
     whatever it throws is logged as an ERROR (module "GUI") naming who
     failed, never passed on to the platform's event handling.
    */
    static void callOutside(const std::string& who, const std::function<void()>& call);

    /*!
     The line every shown dialog writes (INFO, module "GUI"): kind, title,
     message and buttons, then details when there are any.
    */
    static void logShown(const std::string& kind, const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, const std::string& details);
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
