#ifndef COM_TESSARINE_CORE_GUI_GUICREATOR_H
#define COM_TESSARINE_CORE_GUI_GUICREATOR_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MapView.h"
#include "com/tessarine/core/gui/MapViewMarker.h"
#include "com/tessarine/core/gui/MapViewOverlay.h"
#include "com/tessarine/core/gui/MessageBox.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/gui/ProgressDialog.h"
#include "com/tessarine/core/gui/TextDialog.h"
#include "com/tessarine/core/gui/WebView.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class GUICreator
 Makes the platform's native dialogs, web views and map views; each call
 makes a new object and the factory keeps nothing. Web views come with the
 web view itself. Main thread only.
*/
class GUICreator {
public:
    virtual ~GUICreator();

    virtual SPProgressDialog createProgressDialog() = 0;
    virtual SPTextDialog createTextDialog() = 0;
    /*!
     A message box of kind (MessageBox::Kind) with its title, message and
     button texts; the texts the kind does not show are kept. listener, when
     not empty, is added to it.
    */
    virtual SPMessageBox createMessageBox(const std::string& title, const std::string& message,
                                          const SPMessageBoxListener& listener, int32 kind, const std::string& text1,
                                          const std::string& text2, const std::string& text3) = 0;
    /*! A new web view, already initialised (init called): hidden, with a blank page. */
    virtual SPWebView createWebView() = 0;
    /*! A map the size of the game's view, not shown yet. */
    virtual SPMapView createMapView() = 0;
    virtual SPMapViewMarker createMapViewMarker() = 0;
    virtual SPMapViewOverlay createMapViewOverlay() = 0;

    virtual ::com::tessarine::core::SPClass getClass() const = 0;

    static ::com::tessarine::core::SPClass classObject;
};

typedef std::shared_ptr<GUICreator> SPGUICreator;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
