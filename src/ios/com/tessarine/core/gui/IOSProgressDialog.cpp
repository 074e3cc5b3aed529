#include "ios/com/tessarine/core/gui/IOSProgressDialog.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

QPLX_REGISTER_CLASS(ios::com::tessarine::core::gui::IOSProgressDialog)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSProgressDialog::IOSProgressDialog() : maxValue(0), progressValue(0), indeterminate(false) {
}

IOSProgressDialog::~IOSProgressDialog() = default;

void IOSProgressDialog::setMaxValue(uint32 value) {
    maxValue = value;
}

uint32 IOSProgressDialog::getMaxValue() {
    return maxValue;
}

void IOSProgressDialog::setProgressValue(uint32 value) {
    progressValue = value;
}

void IOSProgressDialog::increaseProgressValue(uint32 delta) {
    setProgressValue(progressValue + delta);
}

uint32 IOSProgressDialog::getProgressValue() {
    return progressValue;
}

void IOSProgressDialog::show() {
    if (indeterminate || maxValue == 0) {
        QPLX_LOG_INFO("Progress dialog shown: %s", statusMessage);
    } else {
        QPLX_LOG_INFO("Progress dialog shown: %s (%u of %u)", statusMessage, progressValue, maxValue);
    }
}

void IOSProgressDialog::hide() {
    QPLX_LOG_INFO("Progress dialog hidden: %s", statusMessage);
}

void IOSProgressDialog::setIndeterminate(bool indeterminate) {
    this->indeterminate = indeterminate;
}

bool IOSProgressDialog::isIndeterminate() {
    return indeterminate;
}

void IOSProgressDialog::setStatusMessage(const std::string& message) {
    statusMessage = message;
}

std::string IOSProgressDialog::getStatusMessage() {
    return statusMessage;
}

void IOSProgressDialog::setCancelCallback(const CancelCallback& callback) {
    cancelCallback = callback;
}

bool IOSProgressDialog::hasCancelButton() const {
    return static_cast<bool>(cancelCallback);
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
