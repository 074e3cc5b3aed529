#ifndef COM_TESSARINE_CORE_GUI_TEXTDIALOGLISTENER_H
#define COM_TESSARINE_CORE_GUI_TEXTDIALOGLISTENER_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace gui {

class TextDialog;

/*!
 @class TextDialogListener
 Told how a text dialog was answered, on the main thread: accepted (its text
 is then the typed one) or cancelled (its text unchanged).
*/
class TextDialogListener {
public:
    virtual ~TextDialogListener();

    virtual void textDialogFinished(const std::shared_ptr<TextDialog>& dialog) = 0;
    virtual void textDialogCancelled(const std::shared_ptr<TextDialog>& dialog) = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

typedef std::shared_ptr<TextDialogListener> SPTextDialogListener;

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com

#endif
