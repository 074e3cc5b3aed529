#ifndef COM_TESSARINE_CORE_GUI_PROGRESSDIALOG_H
#define COM_TESSARINE_CORE_GUI_PROGRESSDIALOG_H

#include <functional>
#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class ProgressDialog
 A platform dialog that shows progress as a bar (value ÷ maximum) or, while
 indeterminate, as a spinning indicator, with a status message. It has a
 cancel button only while a cancel callback is set; pressing it hides the
 dialog, then calls the callback. The setters store at once and hand the
 visible change to the main thread without waiting, so the dialog may be
 driven from any thread.
*/
class ProgressDialog {
public:
    typedef std::function<void()> CancelCallback;

    virtual ~ProgressDialog();

    virtual void setMaxValue(uint32 value) = 0;
    virtual uint32 getMaxValue() = 0;
    virtual void setProgressValue(uint32 value) = 0;
    /*! setProgressValue of the current value plus delta. */
    virtual void increaseProgressValue(uint32 delta) = 0;
    virtual uint32 getProgressValue() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setIndeterminate(bool indeterminate) = 0;
    virtual bool isIndeterminate() = 0;
    virtual void setStatusMessage(const std::string& message) = 0;
    virtual std::string getStatusMessage() = 0;
    /*! An empty callback removes the cancel button. */
    virtual void setCancelCallback(const CancelCallback& callback) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<ProgressDialog> SPProgressDialog;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
