/*
 * Gives a service its settings only between init and end: one flag gates getValue, and the
 * header's typed reads all pass through getValue. The key check looks at the data pointer alone,
 * so it needs no particular state. After end, init may be called again with another module context
 * and other data.
 */
#include "com/tessarine/core/framework/ServiceContext.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/NullPointerException.h"

QPLX_REGISTER_CLASS(com::tessarine::core::framework::ServiceContext)

namespace com {
namespace tessarine {
namespace core {
namespace framework {

ServiceContext::ServiceContext() : initialized(false) {
}

// The owner ends a context before dropping it; the pointers simply go.
ServiceContext::~ServiceContext() = default;

void ServiceContext::checkInitialized() const {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "The ServiceContext object has not been initialized yet");
    }
}

// Both checks come before the first assignment, so a refused call leaves the earlier pointers and
// the flag as they were.
void ServiceContext::init(const SPModuleContext& moduleContext, const SPDictionary& data) {
    if (initialized) {
        QPLX_THROW(IllegalStateException, "Trying to initialize an already initialized ServiceContext");
    }
    if (!moduleContext) {
        QPLX_THROW(NullPointerException, "The given module context cannot be null.");
    }
    this->moduleContext = moduleContext;
    this->data = data;
    initialized = true;
}

// Only the flag changes: getValue throws from here on, while checkValidKeys still tests the old
// data.
void ServiceContext::end() {
    if (!initialized) {
        QPLX_THROW(IllegalStateException, "Trying to end a non initialized ServiceContext");
    }
    // The pointers stay until the context is destroyed: a later init replaces them.
    initialized = false;
}

SPObject ServiceContext::getValue(const std::string& key, bool mandatory) const {
    checkInitialized();
    // Null data reads like a dictionary without entries: an optional key gives null, a mandatory
    // one throws below.
    const SPObject value = data ? data->get(key) : SPObject();
    if (!value && mandatory) {
        QPLX_THROW(IllegalArgumentException,
                   "The given '" + key + "' key name cannot be found inside the ServiceContext values.");
    }
    return value;
}

void ServiceContext::checkValidKeys(const std::string* validKeys, uint32 count) const {
    if (data) {
        data->checkValidKeys(validKeys, count, "data");
    }
}

void ServiceContext::throwWrongType(const std::string& key, const std::string& type, const std::string& function,
                                    uint32 line) {
    // Built by hand because function and line come from getCheckedValue, whose signature shows the
    // requested T.
    throw IllegalArgumentException(
        Exception::decorate("IllegalArgumentException",
                            "The given value for the '" + key + "' attribute is not a " + type, function, line));
}

} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com
