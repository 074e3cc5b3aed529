/*
 * Holds the open dialogs in a deque where position alone is age: new ones join at the back and
 * lookups search from the front.
 */
#include "ios/com/tessarine/core/gui/IOSDialogQueue.h"

#include <algorithm>

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace gui {

IOSDialogQueue::IOSDialogQueue() = default;

IOSDialogQueue::~IOSDialogQueue() = default;

// Dropping null here lets getOldestWithTextField call hasTextField on every entry without a check.
void IOSDialogQueue::add(const SPOpenDialog& dialog) {
    if (dialog) {
        dialogs.push_back(dialog);
    }
}

// The pointer is only compared, never followed. With A, B, A queued, removing A leaves B, A.
void IOSDialogQueue::remove(const IOSOpenDialog* dialog) {
    const auto found = std::find_if(dialogs.begin(), dialogs.end(),
                                    [dialog](const SPOpenDialog& open) { return open.get() == dialog; });
    if (found != dialogs.end()) {
        dialogs.erase(found);
    }
}

IOSDialogQueue::SPOpenDialog IOSDialogQueue::getOldest() const {
    return dialogs.empty() ? SPOpenDialog() : dialogs.front();
}

IOSDialogQueue::SPOpenDialog IOSDialogQueue::getOldestWithTextField() const {
    const auto found =
        std::find_if(dialogs.begin(), dialogs.end(), [](const SPOpenDialog& open) { return open->hasTextField(); });
    return found != dialogs.end() ? *found : SPOpenDialog();
}

std::size_t IOSDialogQueue::size() const {
    return dialogs.size();
}

} // namespace gui
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios
