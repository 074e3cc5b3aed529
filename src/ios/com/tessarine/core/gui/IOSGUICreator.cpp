#include "ios/com/tessarine/core/gui/IOSGUICreator.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "ios/com/tessarine/core/gui/IOSMessageBox.h"
#include "ios/com/tessarine/core/gui/IOSProgressDialog.h"

// Not an Object, so the registry could not hand one out as an object.
QPLX_REGISTER_ABSTRACT_CLASS(ios::com::tessarine::core::gui::IOSGUICreator)

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSGUICreator::IOSGUICreator() = default;

IOSGUICreator::~IOSGUICreator() = default;

::com::tessarine::core::gui::SPProgressDialog IOSGUICreator::createProgressDialog() {
    return std::make_shared<IOSProgressDialog>();
}

::com::tessarine::core::gui::SPMessageBox
IOSGUICreator::createMessageBox(const std::string& title, const std::string& message,
                                const ::com::tessarine::core::gui::SPMessageBoxListener& listener, int32 kind,
                                const std::string& text1, const std::string& text2, const std::string& text3) {
    const auto box = std::make_shared<IOSMessageBox>(title, message, kind, text1, text2, text3);
    if (listener) {
        box->addMessageBoxListener(listener);
    }
    return box;
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
