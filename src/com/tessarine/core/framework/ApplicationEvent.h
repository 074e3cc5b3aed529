#ifndef COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONEVENT_H
#define COM_TESSARINE_CORE_FRAMEWORK_APPLICATIONEVENT_H

#include "com/tessarine/core/Event.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {

/*!
 @class ApplicationEvent
 One life-cycle notice: its type and an optional data object. Its source is
 always the application.
*/
class ApplicationEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! The notices, with their fixed numbers (0, 2 and 15 are never sent). */
    enum EventType : uint32 {
        APPLICATION_LAUNCHED = 1,
        APPLICATION_FINISHED = 3,
        APPLICATION_DEACTIVATING = 4,
        APPLICATION_SUSPENDED = 5,
        APPLICATION_ACTIVATING_FROM_SUSPENSION = 6,
        APPLICATION_ACTIVATED = 7,
        APPLICATION_TICK = 8,
        ORIENTATION_WILL_CHANGE = 9,
        ORIENTATION_CHANGED = 10,
        VIEW_RESIZED = 11,
        REMOTE_NOTIFICATION_RECEIVED = 12,
        LOCAL_NOTIFICATION_RECEIVED = 13,
        REMOTE_NOTIFICATIONS_REGISTERED = 14,
        REMOTE_NOTIFICATIONS_REGISTRATION_FAILED = 16,
        MEMORY_WARNING = 17,
        TOUCH_FOCUS_LOST = 18
    };

    /*! Throws NullPointerException when source is empty. */
    ApplicationEvent(const SPObject& source, EventType type, const SPObject& data);
    ~ApplicationEvent() override;

    EventType getType() const;
    SPObject getData() const;

private:
    EventType type;
    SPObject data;
};

typedef std::shared_ptr<ApplicationEvent> SPApplicationEvent;

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

#endif
