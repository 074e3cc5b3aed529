#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H

#include <string>
#include <vector>

#include "com/tessarine/core/gui/MessageBox.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSMessageBox
 The platform's message box. This build has no native dialogs, so showing
 one writes its title, message and buttons to the log; no button is ever
 pressed.
*/
class IOSMessageBox : public ::com::tessarine::core::gui::MessageBox {
    QPLX_CLASS_OBJECT
public:
    IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                  const std::string& text2, const std::string& text3);
    ~IOSMessageBox() override;

    /*! Logs the box at INFO. */
    void show() override;

    /*! The texts of the buttons the kind shows, in order: one, two or three (any other kind shows one). */
    std::vector<std::string> getShownButtonTexts() const;

private:
    std::string title;
    std::string message;
    int32 kind;
    std::string texts[3];
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
