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
 native dialogs yet, so it is inert: it makes nothing. It exists so that the
 application has its full set of platform objects; the dialogs come with the
 GUI layer.

 It is no Object and has no state: the registry knows it by name but cannot
 create it; the application constructs it directly.
*/
class IOSGUICreator : public ::com::tessarine::core::gui::GUICreator {
    QPLX_CLASS_OBJECT
public:
    IOSGUICreator();
    ~IOSGUICreator() override;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
