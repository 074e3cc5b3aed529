#ifndef COM_TESSARINE_SERVICE_SPLASH_SPLASHSERVICELISTENER_H
#define COM_TESSARINE_SERVICE_SPLASH_SPLASHSERVICELISTENER_H

#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace service {
namespace splash {

/*!
 @class SplashServiceListener
 Hears the splash sequence of SplashService: its start and its end (after
 which the game may load). Main thread only.
*/
class SplashServiceListener {
public:
    virtual ~SplashServiceListener();

    /*! The sequence has started: the first picture, if any, is on screen. */
    virtual void onSplashesStarted() = 0;
    /*! A named picture has been loaded; the splash service itself never sends it. */
    virtual void onSplashLoaded(const std::string& name) = 0;
    /*! The last picture has gone: nothing more will be drawn. */
    virtual void onSplashesFinished() = 0;

    virtual core::SPClass getClass() const = 0;
    static core::SPClass classObject;
};

typedef std::shared_ptr<SplashServiceListener> SPSplashServiceListener;

} // namespace splash
} // namespace service
} // namespace tessarine
} // namespace com

#endif
