#ifndef COM_TESSARINE_CORE_EVENT_H
#define COM_TESSARINE_CORE_EVENT_H

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Event
 The base of every event record: it carries the object that raised the event.
*/
class Event : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! Throws NullPointerException when source is empty. */
    explicit Event(const SPObject& source);
    ~Event() override;

    SPObject getSource() const;

private:
    SPObject source;
};

typedef std::shared_ptr<Event> SPEvent;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
