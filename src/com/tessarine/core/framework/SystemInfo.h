#ifndef COM_TESSARINE_CORE_FRAMEWORK_SYSTEMINFO_H
#define COM_TESSARINE_CORE_FRAMEWORK_SYSTEMINFO_H

#include <string>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/framework/NetworkStateListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class SystemInfo
 Facts about the device and the running application: platform, orientation,
 language, versions, device model, screen, identifiers and network
 reachability. The platform supplies the one instance; everything is asked
 on the main thread.
*/
class SystemInfo : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! The platform codes. */
    static const uint32 PLATFORM_IOS = 0;
    static const uint32 PLATFORM_ANDROID = 1;
    static const uint32 PLATFORM_OSX = 2;

    /*! The platform code of this build: 0. */
    static uint32 getPlatformIOS();

    /*! The platform code of the running build. */
    virtual uint32 getPlatform();
    /*! The current interface orientation as one orientation bit (1, 2, 4 or 8). */
    virtual uint32 getOrientation() = 0;
    /*! The user's preferred language as a tag with a region ("en-US"). */
    virtual std::string getLanguage() = 0;
    /*! "ios", "android" or "osx" for getPlatform's 0, 1 and 2; otherwise empty. */
    virtual std::string getPlatformName();
    virtual std::string getOSVersion() = 0;
    virtual std::string getDeviceModelName() = 0;
    virtual std::string getApplicationVersion() = 0;
    /*! 0 when the screen reports no current mode. */
    virtual uint32 getScreenWidthInPixels() = 0;
    /*! 0 when the screen reports no current mode. */
    virtual uint32 getScreenHeightInPixels() = 0;
    /*! Pixels per point of the main screen. */
    virtual float32 getScreenScale() = 0;
    virtual std::string getDeviceId() = 0;
    virtual std::string getApplicationId() = 0;
    virtual std::string getBrand() = 0;
    virtual std::string getModel() = 0;
    /*! Empty where the platform has no telephony identifier. */
    virtual std::string getIMEI() = 0;
    virtual std::string getPlatformId() = 0;
    virtual std::string getODIN() = 0;
    virtual std::string getOpenUDID() = 0;
    virtual bool isNetworkReachable() = 0;
    /*! Appends listener; it hears every later reachability change. */
    virtual void addNetworkStateListener(const SPNetworkStateListener& listener) = 0;
    /*! Removes the first entry that holds the same listener, if any. */
    virtual void removeNetworkStateListener(const SPNetworkStateListener& listener) = 0;

protected:
    SystemInfo();
};

typedef std::shared_ptr<SystemInfo> SPSystemInfo;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
