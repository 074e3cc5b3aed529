#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERSETUP_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONDECISIONMAKERSETUP_H

#include <memory>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationDecisionMakerSetup
 Lets scripts change and read the preferred orientations of the main
 decision maker, when that decision maker offers it. Masks use the
 orientation bits of ApplicationDecisionMakerData.
*/
class ApplicationDecisionMakerSetup {
public:
    virtual ~ApplicationDecisionMakerSetup();

    virtual void setPreferredOrientation(uint32 orientations) = 0;
    virtual uint32 getPreferredOrientation() = 0;
};

typedef std::shared_ptr<ApplicationDecisionMakerSetup> SPApplicationDecisionMakerSetup;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
