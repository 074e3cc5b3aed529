#ifndef COM_TESSARINE_SERVICE_JS_ENGINE_UNHANDLEDREJECTIONS_H
#define COM_TESSARINE_SERVICE_JS_ENGINE_UNHANDLEDREJECTIONS_H

#include <JavaScriptCore/JavaScript.h>

namespace com {
namespace tessarine {
namespace service {
namespace js {
namespace engine {

/*!
 Makes the context log every promise rejection that nothing handles: an
 executor or a then that throws, a Promise.reject nobody catches. Each is
 logged at ERROR, module "JS", as an uncaught script exception is (its text,
 and its line and file where the reason is an error that knows them), under
 the tag "unhandled promise rejection". The engine reports a rejection once
 the microtasks of the script or call that made it have run and it is still
 unhandled: a catch added in a later frame comes too late, as in browsers.
 The window's "error" listeners are not called.

 Called once for each new global context, before any script runs. Main
 thread only.
*/
void reportUnhandledRejections(JSGlobalContextRef ctx);

} // namespace engine
} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
