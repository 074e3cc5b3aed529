#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERDATA_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERDATA_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationDecisionMakerData
 A question of the platform for the decision makers: its decision type and
 its argument (may be null). Immutable.

 Decision types: 0 may the interface rotate to the orientation bit in the
 data (an Int32), 1 which orientations are supported, 2 may the interface
 rotate at all, 3 the preferred orientations, 4 does the application handle
 the URL in the data (a Dictionary), 5 may the application finish.
 Orientation bits: portrait 1, portrait upside down 2, landscape left 4,
 landscape right 8.
*/
class ApplicationDecisionMakerData : public Object {
    QPLX_CLASS_OBJECT
public:
    static const uint32 AUTO_ROTATE_ON_INTERFACE_ORIENTATION_CHANGE = 0;
    static const uint32 AUTO_ROTATE_SUPPORTED_INTERFACE_ORIENTATIONS = 1;
    static const uint32 AUTO_ROTATE_SHOULD_AUTOROTATE = 2;

    ApplicationDecisionMakerData(uint32 type, const SPObject& data);
    ~ApplicationDecisionMakerData() override;

    uint32 getType() const;
    SPObject getData() const;

private:
    uint32 type;
    SPObject data;
};

typedef std::shared_ptr<ApplicationDecisionMakerData> SPApplicationDecisionMakerData;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
