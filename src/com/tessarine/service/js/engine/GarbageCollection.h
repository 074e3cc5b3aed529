#ifndef COM_TESSARINE_SERVICE_JS_ENGINE_GARBAGECOLLECTION_H
#define COM_TESSARINE_SERVICE_JS_ENGINE_GARBAGECOLLECTION_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

/*!
 A full collection of the heap of ctx, now: every unreachable object is
 finalised before it returns, so the native memory its finalizer frees is
 free then. (JSGarbageCollect is only a hint the engine may act on later.)
 Main thread, with no finalizer running; it holds the thread for as long as
 the collection takes.
*/
void collectGarbageNow(JSContextRef ctx);

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
