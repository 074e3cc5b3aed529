/*
 * Checks how the table of libcurl functions is loaded, both from the installed library and from
 * libraries that cannot supply it. A failed load returns null and puts its reason in the error
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CurlFunctions.h"
#include "platform/LoadableModule.h"
#include "platform/SDLFunctions.h"

using platform::CurlFunctions;
using platform::LoadableModule;

namespace {

// Every function the program calls is in the installed libcurl: a name it lacks fails here, naming it.
TEST(CurlFunctionsTest, TheSystemsLibcurlHasEveryFunctionTheProgramCalls) {
    std::string error;
    const CurlFunctions* const curl = CurlFunctions::get(error);
    ASSERT_NE(nullptr, curl) << error;
    // A second call hands out the same table, so callers may compare or share the pointer.
    EXPECT_EQ(curl, CurlFunctions::get(error));
}

TEST(CurlFunctionsTest, AMissingLibraryOrFunctionGivesNoTableAndNamesIt) {
    const struct {
        std::string library;
        std::string reason;
    } cases[] = {
        {"libpevrixjs-no-such-library.so.4",
         "Could not load the library libpevrixjs-no-such-library.so.4: cannot open shared object file"},
        {platform::SDLFunctions::LIBRARY_FILE,
         std::string("The library ") + platform::SDLFunctions::LIBRARY_FILE + " has no entry point curl_"},
    };
    // The first row's library does not exist; the second's does, but lacks curl's functions.
    for (const auto& missing : cases) {
        LoadableModule library = LoadableModule::systemLibrary(missing.library);
        std::string error;
        EXPECT_EQ(nullptr, CurlFunctions::load(library, error));
        // Position 0 means that the error starts with the reason; what follows it may vary.
        EXPECT_EQ(0u, error.find(missing.reason)) << error;
    }
}

} // namespace
