// The debug and store interfaces are known by name, and none can be created by it.

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Class.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "support/ExceptionAssertions.h"

namespace {

// Each name must lead to a class object whose newInstance throws IllegalStateException with the
// name in its text.
TEST(ServiceInterfaces, AreRegisteredByNameAndRefuseNewInstance) {
    for (const std::string name : {"com::tessarine::service::debug::DebugService",
                                   "com::tessarine::service::store::StoreService",
                                   "com::tessarine::service::store::StoreServiceListener"}) {
        const com::tessarine::core::SPClass classObject = com::tessarine::core::Class::forName(name);
        // Ends the test at once, because the next call would go through a null pointer.
        ASSERT_TRUE(classObject) << name;
        try {
            classObject->newInstance();
            // Reached only if newInstance returns, which would otherwise pass unnoticed. Another
            // exception type is not caught here and fails the test as well.
            ADD_FAILURE() << name << " was created by name";
        } catch (const com::tessarine::core::IllegalStateException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(
                e.getMessage(), "IllegalStateException",
                "Cannot instantiate '" + name +
                    "' class because it's either an interface (pure virtual) data type or a class that has no default "
                    "constructor or the default constructor is not accessible.",
                "newInstance"));
        }
    }
}

} // namespace
