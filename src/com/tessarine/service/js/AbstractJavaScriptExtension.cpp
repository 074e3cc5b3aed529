/*
 * Runs calls into a native extension, passes events and image requests out to its delegates, and
 * checks call arguments. An asynchronous call has two halves: makeCallAsync captures its inputs
 * and posts them to the application scheduler, then answerAsync runs makeCall and hands the
 * outcome to the script callback. Events and image requests walk a copy of the one delegate list.
 * The argument checkers are static and either throw with a message or fall back to a default.
 */
#include "com/tessarine/service/js/AbstractJavaScriptExtension.h"

#include <exception>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/StringUtils.h"

QPLX_REGISTER_ABSTRACT_CLASS(com::tessarine::service::js::AbstractJavaScriptExtension)

namespace com {
namespace tessarine {
namespace service {
namespace js {

using core::SPObject;
using core::util::StringUtils;

AbstractJavaScriptExtension::AbstractJavaScriptExtension() = default;

AbstractJavaScriptExtension::~AbstractJavaScriptExtension() = default;

void AbstractJavaScriptExtension::makeCallAsync(const std::string& functionName, const Arguments& arguments,
                                                core::SPError& error) {
    // Emptiness is tested first because back() on an empty vector is undefined. A null or
    // non-Function last argument casts to an empty pointer, which later means no callback: ("a",
    // f) finds f, while (f, "a") finds none.
    const core::SPFunction callback =
        arguments.empty() ? core::SPFunction() : std::dynamic_pointer_cast<core::Function>(arguments.back());
    const core::framework::SPApplication application = core::framework::Application::getInstance();
    const core::util::SPScheduler scheduler = application ? application->getScheduler() : core::util::SPScheduler();
    // This throws on the caller's stack before anything is posted, so neither makeCall nor the
    // callback runs.
    if (!scheduler) {
        QPLX_THROW(core::IllegalStateException, "There is no application scheduler to run the asynchronous call on.");
    }
    // The lambda needs an owning pointer: a raw this could dangle if the last outside owner let go
    // before the scheduler ran it.
    const std::shared_ptr<AbstractJavaScriptExtension> self = getSPThis<AbstractJavaScriptExtension>();
    // Copies the pointer because error refers to the caller's variable, which may be gone by the
    // time the posted call runs.
    const core::SPError holder = error;
    scheduler->callFunctionAfterDelay(
        [self, functionName, arguments, holder, callback]() {
            self->answerAsync(functionName, arguments, holder, callback);
        },
        0);
}

// Taking error by value gives makeCall a variable it can write to; the copy captured by the lambda
// is const.
void AbstractJavaScriptExtension::answerAsync(const std::string& functionName, const Arguments& arguments,
                                              core::SPError error, const core::SPFunction& callback) {
    SPObject result;
    try {
        result = static_cast<JavaScriptExtension*>(this)->makeCall(functionName, arguments, error);
    } catch (const std::exception& e) {
        result.reset();
        // Replaces whatever error makeCall may have stored before it threw.
        error = std::make_shared<core::Error>(0, e.what(), SPObject());
    } catch (...) {
        result.reset();
        error = std::make_shared<core::Error>(0, "Unknown", SPObject());
    }
    // Tested only after makeCall, so the command still takes effect without a callback; its result
    // and any error end here.
    if (!callback) {
        return;
    }
    // A failure reaches the callback in one shape, whether makeCall threw or stored its error.
    core::Function::Arguments answer(1, result);
    if (error) {
        answer.push_back(error);
    }
    callback->invokeAsync(answer, core::Function::AsyncFunctionCallback());
}

void AbstractJavaScriptExtension::extensionInit() {
}

void AbstractJavaScriptExtension::extensionEnd() {
}

void AbstractJavaScriptExtension::addExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) {
    // The loops below call through each entry without testing it, so a null must be kept out of
    // the list here.
    if (!delegate) {
        QPLX_THROW(core::IllegalArgumentException, "The given SPJavaScriptExtensionDelegate cannot be null");
    }
    delegates.add(delegate);
}

void AbstractJavaScriptExtension::removeExtensionDelegate(const SPJavaScriptExtensionDelegate& delegate) {
    delegates.remove(delegate);
}

void AbstractJavaScriptExtension::notifyEventListeners(const std::string& eventName, const SPObject& argument) {
    // A delegate removed during this loop is still told of the current event, and one added during
    // it first hears the next.
    for (const SPJavaScriptExtensionDelegate& delegate : delegates.getCopy()) {
        delegate->notifyEventListeners(eventName, argument);
    }
}

void AbstractJavaScriptExtension::notifyEventListeners(const std::string& eventName, const Arguments& arguments) {
    for (const SPJavaScriptExtensionDelegate& delegate : delegates.getCopy()) {
        delegate->notifyEventListeners(eventName, arguments);
    }
}

SPObject AbstractJavaScriptExtension::makeImageFromTexture(const core::SPTexture2D& texture,
                                                           const core::Dimension2D& size) {
    for (const SPJavaScriptExtensionDelegate& delegate : delegates.getCopy()) {
        const SPObject image = delegate->makeImageFromTexture(texture, size);
        if (image) {
            return image;
        }
    }
    return SPObject();
}

std::string AbstractJavaScriptExtension::getCheckedDefaultValue(const Arguments& arguments, unsigned index,
                                                                const std::string& defaultValue) {
    // The bounds test runs before the element is read: with two arguments, index 2 yields
    // defaultValue.
    return index < arguments.size() && arguments[index] ? arguments[index]->toString() : defaultValue;
}

core::SPNumber AbstractJavaScriptExtension::getCheckedDefaultValueNumber(const Arguments& arguments, unsigned index,
                                                                         const core::SPNumber& defaultValue) {
    const core::SPNumber value =
        index < arguments.size() ? std::dynamic_pointer_cast<core::Number>(arguments[index]) : core::SPNumber();
    // A null defaultValue comes back as null, so callers passing one must test the result.
    return value ? value : defaultValue;
}

std::string AbstractJavaScriptExtension::getCheckedValueString(const Arguments& arguments, const std::string& name,
                                                               unsigned index) {
    return getCheckedValue<core::String>(arguments, name, index)->toString();
}

SPObject AbstractJavaScriptExtension::checkedArgument(const Arguments& arguments, const std::string& name,
                                                      unsigned index, const char* expected) {
    // Indexes count from zero, so index 1 with one argument reports "Missing argument 1".
    if (index >= arguments.size()) {
        throw core::IllegalArgumentException(StringUtils::format(
            "Missing argument %u ('%s'). Expected a '%s' type argument.", index, name.c_str(), expected));
    }
    if (!arguments[index]) {
        throw core::IllegalArgumentException(StringUtils::format(
            "Null argument %u ('%s'). Expected a '%s' type argument.", index, name.c_str(), expected));
    }
    return arguments[index];
}

std::string AbstractJavaScriptExtension::wrongTypeMessage(const SPObject& argument, const std::string& name,
                                                          unsigned index, const char* expected) {
    const std::string className = argument->getClass()->getName();
    // Keeps what follows the last colon: in "a::b::Number" it is at position 5, so substr(6) gives
    // "Number". A name without a colon is used whole. This comes from the native class name,
    // whereas expected is the script's name for the type, so a Dictionary is expected as "Object".
    const std::string::size_type colon = className.rfind(':');
    const std::string received = colon == std::string::npos ? className : className.substr(colon + 1);
    return StringUtils::format(
        "The argument %u ('%s') type is not valid. Expected a '%s' type argument but received a %s type.", index,
        name.c_str(), expected, received.c_str());
}

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com
