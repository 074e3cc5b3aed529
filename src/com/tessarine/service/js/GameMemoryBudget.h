#ifndef COM_TESSARINE_SERVICE_JS_GAMEMEMORYBUDGET_H
#define COM_TESSARINE_SERVICE_JS_GAMEMEMORYBUDGET_H

#include "com/tessarine/core/util/MemoryBudget.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 The memory budget of the game's canvases, images, WebGL textures and
 buffers (WebKitContext::getMemoryBudget), for code that does not see the
 script engine's headers (the program setting the user's limit). Any thread.
*/
com::tessarine::core::util::MemoryBudget& gameMemoryBudget();

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
