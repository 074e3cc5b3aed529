#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONLISTENER_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONLISTENER_H

#include "com/tessarine/core/framework/ApplicationEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationListener
 Follows the program's life: the application calls one operation per
 life-cycle notice, on the main thread, in the order listeners registered.
*/
class ApplicationListener {
public:
    virtual ~ApplicationListener();

    /*! The program has started and the framework is initialised. */
    virtual void applicationLaunched(const SPApplicationEvent& event) = 0;
    /*! The program is about to terminate; the application's end follows. */
    virtual void applicationFinished(const SPApplicationEvent& event) = 0;
    /*! The program is about to leave the active state. */
    virtual void applicationDeactivating(const SPApplicationEvent& event) = 0;
    /*! The program has gone to the background. */
    virtual void applicationSuspended(const SPApplicationEvent& event) = 0;
    /*! The program is coming back from the background. */
    virtual void applicationActivatingFromSuspension(const SPApplicationEvent& event) = 0;
    /*! The program is active (again) in the foreground. */
    virtual void applicationActivated(const SPApplicationEvent& event) = 0;
    /*! One display frame. */
    virtual void applicationTick(const SPApplicationEvent& event) = 0;
    /*! Any other platform notice; the event's type tells which. */
    virtual void applicationEvent(const SPApplicationEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<ApplicationListener> SPApplicationListener;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
