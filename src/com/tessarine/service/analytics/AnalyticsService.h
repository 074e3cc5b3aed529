#ifndef COM_TESSARINE_SERVICE_ANALYTICS_ANALYTICSSERVICE_H
#define COM_TESSARINE_SERVICE_ANALYTICS_ANALYTICSSERVICE_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace analytics {

/*!
 @class AnalyticsService
 A general analytics service, told when the application has launched, before
 the splashes. No class of the system implements it; a configured analytics
 service that does not is not used by the launcher. Main thread only.
*/
class AnalyticsService {
public:
    virtual ~AnalyticsService();

    /*! The application has launched. */
    virtual void start() = 0;

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<AnalyticsService> SPAnalyticsService;

} // namespace analytics
} // namespace service
} // namespace tessarine
} // namespace com

#endif
