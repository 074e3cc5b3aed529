#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSDIALOGQUEUE_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSDIALOGQUEUE_H

#include <deque>
#include <memory>

#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

/*!
 @class IOSDialogQueue
 The dialogs on screen, oldest first: the order a user meets them, and the
 order the simulation file answers them in. A dialog joins when it shows and
 leaves when it is answered or closed by code; the queue keeps it alive
 meanwhile, as the platform's alert does. A message box shown twice is in
 it twice. Main thread only.
*/
class IOSDialogQueue {
public:
    typedef std::shared_ptr<IOSOpenDialog> SPOpenDialog;

    IOSDialogQueue();
    ~IOSDialogQueue();

    IOSDialogQueue(const IOSDialogQueue&) = delete;
    IOSDialogQueue& operator=(const IOSDialogQueue&) = delete;

    void add(const SPOpenDialog& dialog);
    /*! Takes out the oldest entry of dialog; nothing when it is not there. */
    void remove(const IOSOpenDialog* dialog);
    /*! The oldest dialog, or empty. */
    SPOpenDialog getOldest() const;
    /*! The oldest dialog with a text field, or empty. */
    SPOpenDialog getOldestWithTextField() const;
    std::size_t size() const;

private:
    std::deque<SPOpenDialog> dialogs;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
