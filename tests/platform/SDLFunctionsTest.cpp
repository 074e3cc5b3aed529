/*
 * Loads SDL's function table from the system's library, then from libraries that cannot supply it.
 * Failure comes back as a null table with the reason in the string, so each check prints that
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CurlFunctions.h"
#include "platform/LoadableModule.h"
#include "platform/SDLFunctions.h"

using platform::LoadableModule;
using platform::SDLFunctions;

namespace {

// Every function the program calls is in the installed SDL: a name SDL dropped or renamed fails here, naming it.
TEST(SDLFunctionsTest, TheSystemsSDLHasEveryFunctionTheProgramCalls) {
    std::string error;
    const SDLFunctions* const sdl = SDLFunctions::get(error);
    ASSERT_NE(nullptr, sdl) << error;
    // A second call hands out the same table, so callers may compare or keep the pointer.
    EXPECT_EQ(sdl, SDLFunctions::get(error));
}

TEST(SDLFunctionsTest, AMissingLibraryOrFunctionGivesNoTableAndNamesIt) {
    // The second library does load but is curl's, so only the lookup of SDL's names can fail.
    const struct {
        std::string library;
        std::string reason;
    } cases[] = {
        {"libpevrixjs-no-such-library.so.0",
         "Could not load the library libpevrixjs-no-such-library.so.0: cannot open shared object file"},
        {platform::CurlFunctions::LIBRARY_FILE,
         std::string("The library ") + platform::CurlFunctions::LIBRARY_FILE + " has no entry point SDL_"},
    };
    for (const auto& missing : cases) {
        LoadableModule library = LoadableModule::systemLibrary(missing.library);
        std::string error;
        EXPECT_EQ(nullptr, SDLFunctions::load(library, error));
        EXPECT_EQ(0u, error.find(missing.reason)) << error;
    }
}

} // namespace
