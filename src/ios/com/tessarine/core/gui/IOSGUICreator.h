#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H

#include "com/tessarine/core/gui/GUICreator.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSGUICreator
 The platform's maker of dialogs, web views and map views. This build has no
 native dialogs: its message boxes and progress dialogs are logged, never
 answered (IOSMessageBox, IOSProgressDialog).

 It is no Object and has no state: the registry knows it by name but cannot
 create it; the application constructs it directly.
*/
class IOSGUICreator : public ::com::tessarine::core::gui::GUICreator {
    QPLX_CLASS_OBJECT
public:
    IOSGUICreator();
    ~IOSGUICreator() override;

    ::com::tessarine::core::gui::SPProgressDialog createProgressDialog() override;
    ::com::tessarine::core::gui::SPMessageBox
    createMessageBox(const std::string& title, const std::string& message,
                     const ::com::tessarine::core::gui::SPMessageBoxListener& listener, int32 kind,
                     const std::string& text1, const std::string& text2, const std::string& text3) override;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
