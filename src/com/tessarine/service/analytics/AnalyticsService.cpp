#include "com/tessarine/service/analytics/AnalyticsService.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(com::tessarine::service::analytics::AnalyticsService);

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

AnalyticsService::~AnalyticsService() = default;

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com
