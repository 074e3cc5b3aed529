/*
 * Stores one object pointer with one flag, which are always replaced or dropped together.
 */
#include "com/tessarine/service/js/core/ClassTestMemo.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace core {

ClassTestMemo::ClassTestMemo() : remembered(nullptr), rememberedFact(false) {}

void ClassTestMemo::remember(JSValueRef object, bool fact) {
    remembered = object;
    rememberedFact = fact;
}

void ClassTestMemo::forget(JSObjectRef object) {
    // Compares addresses only and never looks into the object, which may be in the middle of
    // finalization; another object leaves the memo untouched.
    if (object != nullptr && static_cast<JSValueRef>(object) == remembered) {
        clear();
    }
}

void ClassTestMemo::clear() {
    remembered = nullptr;
    rememberedFact = false;
}

} // namespace core
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
