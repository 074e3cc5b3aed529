#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSPROGRESSDIALOG_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSPROGRESSDIALOG_H

#include <string>

#include "com/tessarine/core/gui/ProgressDialog.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSProgressDialog
 The platform's progress dialog. This build has no native dialogs, so it
 keeps its values and logs when it is shown and hidden; its cancel button is
 never pressed. Its values start at 0 and are not locked.
*/
class IOSProgressDialog : public ::com::tessarine::core::Object, public ::com::tessarine::core::gui::ProgressDialog {
    QPLX_CLASS_OBJECT
public:
    IOSProgressDialog();
    ~IOSProgressDialog() override;

    void setMaxValue(uint32 value) override;
    uint32 getMaxValue() override;
    void setProgressValue(uint32 value) override;
    void increaseProgressValue(uint32 delta) override;
    uint32 getProgressValue() override;
    /*! Logs the dialog at INFO. */
    void show() override;
    void hide() override;
    void setIndeterminate(bool indeterminate) override;
    bool isIndeterminate() override;
    void setStatusMessage(const std::string& message) override;
    std::string getStatusMessage() override;
    void setCancelCallback(const CancelCallback& callback) override;

    /*! Whether a cancel button would show: while a cancel callback is set. */
    bool hasCancelButton() const;

private:
    uint32 maxValue;
    uint32 progressValue;
    bool indeterminate;
    std::string statusMessage;
    CancelCallback cancelCallback;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
