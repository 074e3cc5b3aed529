#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/gui/MessageBox.h"
#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSMessageBox
 The platform's message box. Showing one writes its title, message and
 buttons to the log. Then, by how it was made:
 - with a dialog queue, it waits there to be answered in show order (by the
   simulation file), each show once;
 - with native boxes, the window system's message box comes up on the next
   pass of the main loop (show returns first), and the button pressed there
   is the answer;
 - with neither, no button is ever pressed.
 Button indexes: 0 the first text (confirm), 1 the second (deny), 2 the
 third (cancel). A box closed without a button tells nobody. Main thread
 only; it must be owned by a shared pointer to be answered.
*/
class IOSMessageBox : public ::com::tessarine::core::gui::MessageBox, public IOSOpenDialog {
    QPLX_CLASS_OBJECT
public:
    /*! A box that is only logged. */
    IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                  const std::string& text2, const std::string& text3);
    /*! A box answered from openDialogs (when not empty) or, when nativeBox, by the window system's box. */
    IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                  const std::string& text2, const std::string& text3,
                  const std::shared_ptr<IOSDialogQueue>& openDialogs, bool nativeBox);
    ~IOSMessageBox() override;

    /*! Logs the box at INFO, then brings it up as described above. */
    void show() override;

    /*! The texts of the buttons the kind shows, in order: one, two or three (any other kind shows one). */
    std::vector<std::string> getShownButtonTexts() const;

    std::string getKindName() const override;
    std::string getDialogTitle() override;
    std::string getDialogMessage() override;
    std::vector<std::string> getButtonTexts() override;
    /*! Tells the listeners; what one throws is logged. */
    void pressButton(int32 index) override;
    /*! Nobody hears of a cancelled box. */
    void cancel() override;

private:
    void showNativeBox();

    std::string title;
    std::string message;
    int32 kind;
    std::string texts[3];
    std::weak_ptr<IOSDialogQueue> openDialogs;
    bool nativeBox;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
