#ifndef COM_TESSARINE_CORE_GUI_MESSAGEBOX_H
#define COM_TESSARINE_CORE_GUI_MESSAGEBOX_H

#include <memory>

#include "com/tessarine/core/Object.h"
#include "com/tessarine/core/gui/MessageBoxListener.h"
#include "com/tessarine/core/util/ListenerList.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class MessageBox
 A platform message box with one to three buttons (GUICreator::createMessageBox).
 Its listeners hear which button was pressed. Main thread only.
*/
class MessageBox : public Object {
    QPLX_CLASS_OBJECT
public:
    /*! How many buttons a box shows: the first text; the first two; all three. */
    enum Kind : int32 { ONE_BUTTON = 0, TWO_BUTTONS = 1, THREE_BUTTONS = 2 };

    ~MessageBox() override;

    /*! Shows the box. */
    virtual void show() = 0;

    /*!
     Adds listener unless it is there already. Throws NullPointerException
     "The given MessagoBoxListener cannot be null" for an empty one.
    */
    void addMessageBoxListener(const SPMessageBoxListener& listener);

    /*!
     Tells every listener, in order, over a copy of the list, that the button
     at buttonIndex was pressed. Throws IllegalArgumentException "Unknown
     button type" for a position outside 0 to 2. The box must be owned by a
     shared pointer.
    */
    void notifyMessageBoxListeners(int32 buttonIndex);

protected:
    MessageBox();

private:
    util::ListenerList<MessageBoxListener> listeners;
};

typedef std::shared_ptr<MessageBox> SPMessageBox;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
