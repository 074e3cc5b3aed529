#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSDIALOGRESPONDER_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSDIALOGRESPONDER_H

#include <memory>
#include <string>
#include <vector>

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSDialogResponder
 Answers open dialogs in place of a user, from the "dialog" lines of the
 simulation file:
 - "button N" presses button N of the oldest open dialog (message box: 0
   confirm, 1 deny, 2 cancel; text dialog: 0 cancel, 1 accept; progress
   dialog: 0 its Cancel);
 - "text WORDS..." types the words, one space apart, into the field of the
   oldest open text dialog;
 - "dismiss" closes the oldest open dialog as the platform does (a message
   box tells nobody, a text dialog tells its listeners it was cancelled).
 Each answer is logged (INFO, module "GUI"). Main thread only.
*/
class IOSDialogResponder {
public:
    explicit IOSDialogResponder(const std::shared_ptr<IOSDialogQueue>& openDialogs);

    /*!
     Acts on the arguments of one line (after "dialog"). Throws
     IllegalArgumentException, having changed nothing, for a line it cannot
     read, when no dialog (no text dialog, for "text") is open, and for a
     button the dialog does not show.
    */
    void answer(const std::vector<std::string>& arguments);

private:
    void pressButton(const std::vector<std::string>& arguments);
    void fillText(const std::vector<std::string>& arguments);
    void dismiss(const std::vector<std::string>& arguments);

    const std::shared_ptr<IOSDialogQueue> openDialogs;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
