#ifndef COM_TESSARINE_CORE_GUI_GUICREATOR_H
#define COM_TESSARINE_CORE_GUI_GUICREATOR_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/gui/ProgressDialog.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class GUICreator
 Makes the platform's native dialogs, web views and map views; each call
 makes a new object and the factory keeps nothing. So far it makes progress
 dialogs and message boxes; text dialogs, web views and map views come with
 their own parts of the system. Main thread only.
*/
class GUICreator {
public:
    virtual ~GUICreator();

    virtual SPProgressDialog createProgressDialog() = 0;
    /*!
     A message box of kind (MessageBox::Kind) with its title, message and
     button texts; the texts the kind does not show are kept. listener, when
     not empty, is added to it.
    */
    virtual SPMessageBox createMessageBox(const std::string& title, const std::string& message,
                                          const SPMessageBoxListener& listener, int32 kind, const std::string& text1,
                                          const std::string& text2, const std::string& text3) = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<GUICreator> SPGUICreator;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
