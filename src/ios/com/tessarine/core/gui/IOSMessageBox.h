#ifndef IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H
#define IOS_COM_TESSARINE_CORE_GUI_IOSMESSAGEBOX_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/gui/MessageBox.h"
#include "ios/com/tessarine/core/gui/IOSOpenDialog.h"

namespace platform {
class GtkMessageBox;
}

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

class IOSDialogQueue;

/*!
 @class IOSMessageBox
 The platform's message box. Showing one writes its title, message and
 buttons to the log. Then, by who answers it:
 - QUEUE: it waits in the dialog queue to be answered in show order (by the
   simulation file), each show once; without a queue nobody answers;
 - USER: it comes up in GTK's box (GtkMessageBox) and waits in the queue
   while it is there; the button the user presses is the answer, heard on a
   later pass of the main loop. One box is on the screen once at most: a
   show while it is there shows nothing more. With MOST_OPEN_DIALOGS in the
   queue, it answers as NOBODY's;
 - NOBODY: no box can be shown; it logs an ERROR and answers itself on a
   later pass of the main loop, as if closed.
 Button indexes: 0 the first text (confirm), 1 the second (deny), 2 the
 third (cancel). A box the user closes without a button, or that cannot be
 shown, answers with its closing button (getClosingButton): the game hears
 an answer either way. The platform cancelling it (cancel) tells nobody.
 Main thread only; it must be owned by a shared pointer to be answered.
*/
class IOSMessageBox : public ::com::tessarine::core::gui::MessageBox, public IOSOpenDialog {
    QPLX_CLASS_OBJECT
public:
    /*!
     The most dialogs on the screen at once when a box comes up in GTK's: a game that shows boxes without end
     would fill the window system with them. A box past them answers as one that cannot be shown.
    */
    static const std::size_t MOST_OPEN_DIALOGS = 16;

    /*! Who answers a box (see the class). */
    enum Answerer { QUEUE, USER, NOBODY };

    /*! A box that is only logged. */
    IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                  const std::string& text2, const std::string& text3);
    /*!
     A box answered by answerer, through openDialogs (may be empty) while it waits; unshownBecause is the reason
     an unanswerable (NOBODY) box logs.
    */
    IOSMessageBox(const std::string& title, const std::string& message, int32 kind, const std::string& text1,
                  const std::string& text2, const std::string& text3,
                  const std::shared_ptr<IOSDialogQueue>& openDialogs, Answerer answerer,
                  const std::string& unshownBecause);
    ~IOSMessageBox() override;

    /*! Logs the box at INFO, then brings it up as described above. */
    void show() override;

    /*! The texts of the buttons the kind shows, in order: one, two or three (any other kind shows one). */
    std::vector<std::string> getShownButtonTexts() const;
    /*! The button a box closed without one answers with: the deny button (1) where it shows one, else the first. */
    int32 getClosingButton() const;

    std::string getKindName() const override;
    std::string getDialogTitle() override;
    std::string getDialogMessage() override;
    std::vector<std::string> getButtonTexts() override;
    /*! Tells the listeners; what one throws is logged. */
    void pressButton(int32 index) override;
    /*! Nobody hears of a cancelled box. */
    void cancel() override;

private:
    void showInGtk(const std::shared_ptr<IOSMessageBox>& self);
    // Logs the ERROR that the box cannot be shown, for why, and answers it on a later pass of the main loop.
    void answerUnshown(const std::shared_ptr<IOSMessageBox>& self, const std::string& why);
    // The user pressed button (an index), or closed the box (-1).
    void answerNatively(int32 button);
    // Presses the closing button, for why no button was pressed.
    void answerUnpressed(const std::string& why);

    std::string title;
    std::string message;
    int32 kind;
    std::string texts[3];
    std::weak_ptr<IOSDialogQueue> openDialogs;
    Answerer answerer;
    std::string unshownBecause;
    std::unique_ptr<platform::GtkMessageBox> nativeWindow;
};

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
