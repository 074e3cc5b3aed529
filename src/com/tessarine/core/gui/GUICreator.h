#ifndef COM_TESSARINE_CORE_GUI_GUICREATOR_H
#define COM_TESSARINE_CORE_GUI_GUICREATOR_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class GUICreator
 Makes the platform's native dialogs, web views and map views.
 Only its type is needed so far; its operations come with the dialogs.
*/
class GUICreator {
public:
    virtual ~GUICreator();

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<GUICreator> SPGUICreator;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
