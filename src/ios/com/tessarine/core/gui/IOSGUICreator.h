#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSGUICREATOR_H

#include <memory>
#include <string>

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
 A creator whose dialogs the user answers (a run in a window) shows them
 in GTK's dialogs, while they wait in the queue all the same; where GTK's
 dialogs cannot be shown, text and progress dialogs are only logged and a
 message box answers itself as if closed (IOSMessageBox).

 It is no Object: the registry knows it by name but cannot create it; the
 application constructs it directly. Main thread only.
*/
class IOSGUICreator : public ::com::tessarine::core::gui::GUICreator {
    QPLX_CLASS_OBJECT
public:
    /*! A creator whose dialogs wait in its queue. */
    IOSGUICreator();
    /*!
     A creator whose dialogs the user answers when userAnswers: in GTK's dialogs when nativeDialogs (GtkDialogs
     must have started); otherwise none can be shown, for the reason noDialogsBecause.
    */
    IOSGUICreator(bool userAnswers, bool nativeDialogs, const std::string& noDialogsBecause = std::string());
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
    const bool userAnswers;
    const bool nativeDialogs;
    const std::string noDialogsBecause;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
