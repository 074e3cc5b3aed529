#include "com/tessarine/core/framework/ApplicationDecisionMakerSetup.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ApplicationDecisionMakerSetup::~ApplicationDecisionMakerSetup() = default;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
