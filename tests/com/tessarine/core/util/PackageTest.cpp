/*
 * Checks that a package hands its resources back by index in the order they were added, and that a
 * new resource starts with default settings: package storage, no update schedule and no forward.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/util/Package.h"
#include "com/tessarine/core/util/Resource.h"
#include "com/tessarine/core/util/ResourceManagerException.h"

using com::tessarine::core::util::Package;
using com::tessarine::core::util::Resource;
using com::tessarine::core::util::ResourceManagerException;

namespace {

TEST(PackageTest, MembersAreKeptInOrderAndAnIndexPastThemIsRefused) {
    Package package;
    Resource first("first", &package, true);
    Resource second("second", &package, true);
    package.addResource(&first);
    package.addResource(&second);
    ASSERT_EQ(2u, package.getResourceCount());
    EXPECT_EQ(&first, package.getResource(0));
    EXPECT_EQ(&second, package.getResource(1));
    // Caught by hand rather than with EXPECT_THROW because the text is checked too: with two
    // members the last index is 1, so 2 is the first one refused.
    try {
        package.getResource(2);
        ADD_FAILURE() << "index 2 was accepted";
    } catch (const ResourceManagerException& exception) {
        EXPECT_EQ("Package::getResource = no index [2] (size = 2)", exception.getMessage());
    }
}

TEST(ResourceTest, ANewResourceIsLocalNeverUpdatedAndNotRedirected) {
    const Resource resource("id", nullptr, false);
    EXPECT_EQ(com::tessarine::core::io::FileSystem::APP_STORAGE, resource.storage);
    EXPECT_TRUE(resource.update.empty());
    EXPECT_FALSE(resource.forward.applies());
    EXPECT_EQ("", resource.forward.to);
}

} // namespace
