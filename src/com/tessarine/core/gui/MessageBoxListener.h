#ifndef COM_TESSARINE_CORE_GUI_MESSAGEBOXLISTENER_H
#define COM_TESSARINE_CORE_GUI_MESSAGEBOXLISTENER_H

#include <memory>

#include "com/tessarine/core/gui/MessageBoxEvent.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MessageBoxListener
 Told which button of a message box was pressed, on the main thread.
*/
class MessageBoxListener {
public:
    virtual ~MessageBoxListener();

    virtual void messageBoxButtonPressed(const SPMessageBoxEvent& event) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<MessageBoxListener> SPMessageBoxListener;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
