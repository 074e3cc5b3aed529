#ifndef COM_TESSARINE_CORE_GUI_MESSAGEBOXEVENT_H
#define COM_TESSARINE_CORE_GUI_MESSAGEBOXEVENT_H

#include <memory>

#include "com/tessarine/core/Event.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MessageBoxEvent
 A button of a message box was pressed: its position, 0 for the first text.
 The source is the message box.
*/
class MessageBoxEvent : public Event {
    QPLX_CLASS_OBJECT
public:
    /*! Throws NullPointerException when source is empty. */
    MessageBoxEvent(const SPObject& source, int32 buttonIndex);
    ~MessageBoxEvent() override;

    int32 getButtonIndex() const;

private:
    int32 buttonIndex;
};

typedef std::shared_ptr<MessageBoxEvent> SPMessageBoxEvent;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
