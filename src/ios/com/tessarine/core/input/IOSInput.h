#ifndef IOS_COM_TESSARINE_CORE_INPUT_IOSINPUT_H
#define IOS_COM_TESSARINE_CORE_INPUT_IOSINPUT_H

#include "com/tessarine/core/input/Input.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace input {

/*!
 @class IOSInput
 The platform's touch and gesture input. This build has no touch source
 yet, so it is inert: no touch or tap ever reaches it, it notifies nobody,
 and it has no touch layers. It exists so that the application has its full
 set of platform objects; the touches come with the window's touch input.
*/
class IOSInput : public ::com::tessarine::core::input::Input {
    QPLX_CLASS_OBJECT
public:
    IOSInput();
    ~IOSInput() override;

    /*! None yet. */
    std::vector<std::string> getTouchLayerNames() override;
    /*! There is no layer to switch: does nothing. */
    void enableTouchLayer(const std::string& name) override;
    void disableTouchLayer(const std::string& name) override;
};

} // namespace input
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
