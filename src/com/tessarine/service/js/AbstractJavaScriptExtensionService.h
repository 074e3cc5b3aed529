#ifndef COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTEXTENSIONSERVICE_H
#define COM_TESSARINE_SERVICE_JS_ABSTRACTJAVASCRIPTEXTENSIONSERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class AbstractJavaScriptExtensionService
 The base of an extension that wraps one configured service of type
 ServiceType. The configuration hands the service over with set: under the
 name "service", or under any name as long as the value is a ServiceType; a
 later handing replaces the earlier one.
*/
template <typename ServiceType> class AbstractJavaScriptExtensionService : public AbstractJavaScriptExtension {
public:
    ~AbstractJavaScriptExtensionService() override = default;

    /*!
     Takes the service. Throws IllegalArgumentException "The given '<name>'
     does not inherit from a valid ServiceType JavaScript Extension." when the
     name is "service" but the value is no ServiceType, and "The given
     '<name>' attributeName is unknown." for any other name whose value is no
     ServiceType.
    */
    void set(const std::string& attributeName, const core::SPObject& value) override {
        if (attributeName == "service" || std::dynamic_pointer_cast<ServiceType>(value)) {
            service = std::dynamic_pointer_cast<ServiceType>(value);
            if (!service) {
                QPLX_THROW(core::IllegalArgumentException,
                           "The given '" + attributeName +
                               "' does not inherit from a valid ServiceType JavaScript Extension.");
            }
            return;
        }
        QPLX_THROW(core::IllegalArgumentException, "The given '" + attributeName + "' attributeName is unknown.");
    }

protected:
    AbstractJavaScriptExtensionService() = default;

    std::shared_ptr<ServiceType> service;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
