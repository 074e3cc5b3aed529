#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H

#include <memory>

#include "com/tessarine/core/gui/GUICreator.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSGUICreator
 The platform's maker of dialogs and map views. This build draws no dialogs
 and no maps: dialogs are written to the log and wait, in show order, in the
 creator's queue of open dialogs, where the simulation file answers them
 (IOSDialogResponder); maps are models that are never drawn (IOSMapView).
 A creator with native message boxes shows message boxes in the window
 system's own box instead, answered by the user; one with native dialogs
 shows text and progress dialogs in GTK's dialogs, answered by the user,
 while they wait in the queue all the same.

 It is no Object: the registry knows it by name but cannot create it; the
 application constructs it directly. Main thread only.
*/
class IOSGUICreator : public ::com::tessarine::core::gui::GUICreator {
    QPLX_CLASS_OBJECT
public:
    /*! A creator whose dialogs wait in its queue. */
    IOSGUICreator();
    /*!
     The same, with message boxes in the window system's box when nativeMessageBoxes, and text and progress
     dialogs in GTK's when nativeDialogs (GtkDialogs must have started).
    */
    explicit IOSGUICreator(bool nativeMessageBoxes, bool nativeDialogs = false);
    ~IOSGUICreator() override;

    ::com::tessarine::core::gui::SPProgressDialog createProgressDialog() override;
    ::com::tessarine::core::gui::SPTextDialog createTextDialog() override;
    ::com::tessarine::core::gui::SPMessageBox
    createMessageBox(const std::string& title, const std::string& message,
                     const ::com::tessarine::core::gui::SPMessageBoxListener& listener, int32 kind,
                     const std::string& text1, const std::string& text2, const std::string& text3) override;
    ::com::tessarine::core::gui::SPWebView createWebView() override;
    ::com::tessarine::core::gui::SPMapView createMapView() override;
    ::com::tessarine::core::gui::SPMapViewMarker createMapViewMarker() override;
    ::com::tessarine::core::gui::SPMapViewOverlay createMapViewOverlay() override;

    /*! The dialogs of this creator that are open now, oldest first. */
    std::shared_ptr<IOSDialogQueue> getOpenDialogs() const;

private:
    const std::shared_ptr<IOSDialogQueue> openDialogs;
    const bool nativeMessageBoxes;
    const bool nativeDialogs;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
