#ifndef COM_TESSARINE_SERVICE_DEBUG_DEBUGSERVICE_H
#define COM_TESSARINE_SERVICE_DEBUG_DEBUGSERVICE_H

#include <memory>
#include <string>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace debug {

/*!
 @class DebugService
 An overlay that shows named values such as the frame rate. No class of the
 system implements it; the launcher hands a configured one, registered under
 the name "DebugService", to the script service, which reports "fps" to it
 about once a second. Main thread only.
*/
class DebugService {
public:
    /*! The name of the frame-rate value. */
    static const std::string FPS;

    virtual ~DebugService();

    /*! Starts showing values; the launcher calls it last when it hands the service over. */
    virtual void start() = 0;
    /*! Shows value under name. */
    virtual void setValue(const std::string& name, const core::SPObject& value) = 0;
    /*! How the values are shown; the launcher asks for mode 0 before start. */
    virtual void setMode(int32 mode) = 0;

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<DebugService> SPDebugService;

} // namespace debug
} // namespace service
} // namespace tessarine
} // namespace com

#endif
