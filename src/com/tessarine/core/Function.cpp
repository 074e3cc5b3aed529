/*
 * Runs a callable value through up to two wrappers. A synchronous call goes straight to its
 * wrapper, while an asynchronous one prefers its own and otherwise posts the synchronous one to
 * the application's scheduler, where the result or the exception becomes a callback.
 */
#include "com/tessarine/core/Function.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::core::Function)

namespace com {
namespace tessarine {
namespace core {

Function::Function(const SyncFunctionWrapper& syncFunction, const AsyncFunctionWrapper& asyncFunction)
    : syncFunction(syncFunction), asyncFunction(asyncFunction) {
}

Function::~Function() = default;

SPObject Function::invokeSync(const Arguments& arguments) {
    if (syncFunction.empty()) {
        QPLX_THROW(IllegalStateException, "The SPFunction object has not bound a SyncFunctionWrapper function");
    }
    return syncFunction(arguments);
}

void Function::invokeAsync(const Arguments& arguments, const AsyncFunctionCallback& callback) {
    if (!asyncFunction.empty()) {
        asyncFunction(arguments, callback);
        return;
    }
    // Without an application the scheduler stays empty, so the one check below covers both cases.
    // An empty syncFunction is not noticed here: invokeSync throws for it only when the posted
    // call runs.
    const framework::SPApplication application = framework::Application::getInstance();
    const util::SPScheduler scheduler = application ? application->getScheduler() : util::SPScheduler();
    if (!scheduler) {
        QPLX_THROW(IllegalStateException, "There is no application scheduler to run the function on.");
    }
    // The posted call owns the Function, so releasing it before the call runs is safe.
    const SPFunction self = getSPThis<Function>();
    scheduler->callFunctionAfterDelay(
        [self, arguments, callback]() { self->invokeSyncWithCallback(arguments, callback); }, 0);
}

void Function::invokeSyncWithCallback(const Arguments& arguments, const AsyncFunctionCallback& callback) {
    // Declared outside the try so that the success callback runs beyond the handler: an exception
    // it throws is not reported back to it as a second call.
    SPObject result;
    try {
        result = invokeSync(arguments);
    } catch (const std::exception& e) {
        if (!callback.empty()) {
            callback(SPObject(), std::make_shared<Error>(0, e.what(), SPObject()));
        }
        return;
    }
    if (!callback.empty()) {
        callback(result, SPError());
    }
}

} // namespace core
} // namespace tessarine
} // namespace com
