#include <gtest/gtest.h>

#include <string>

#include "platform/AudioFileDecoder.h"
#include "platform/GtkWebPageToolkit.h"
#include "platform/LoadableModule.h"

using platform::LoadableModule;

namespace {

struct ModuleEntry {
    const char* file;
    const char* entry;
};

// Found where every program looks (the test programs' folder is a sibling of the program's), and complete as
// linked: a module that needed a symbol of the program, or lost its exported entry, fails here.
TEST(LoadableModuleTest, TheSystemsModulesLoadFromBesideTheProgramWithTheirEntryPoints) {
    const ModuleEntry modules[] = {
        {platform::GTK_WEB_PAGE_MODULE_FILE, platform::GTK_WEB_PAGE_MODULE_ENTRY},
        {platform::AUDIO_FILE_DECODER_MODULE_FILE, platform::AUDIO_FILE_DECODER_MODULE_ENTRY},
    };
    for (const ModuleEntry& module : modules) {
        LoadableModule loadable(LoadableModule::pathBesideProgram(module.file));
        void* entry = nullptr;
        std::string error;
        EXPECT_TRUE(loadable.findEntryPoint(module.entry, entry, error)) << error;
        EXPECT_NE(nullptr, entry) << module.file;
    }
}

TEST(LoadableModuleTest, AMissingModuleOrEntryPointAnswersFalseNamingIt) {
    const struct {
        const char* file;
        const char* entry;
        std::string named;
    } cases[] = {
        {"no-such-module.so", "anything", LoadableModule::pathBesideProgram("no-such-module.so")},
        {platform::AUDIO_FILE_DECODER_MODULE_FILE, "no_such_entry", "no_such_entry"},
    };
    for (const auto& missing : cases) {
        LoadableModule loadable(LoadableModule::pathBesideProgram(missing.file));
        // Asked twice: the answer holds.
        for (int attempt = 0; attempt < 2; ++attempt) {
            void* entry = &loadable;
            std::string error;
            EXPECT_FALSE(loadable.findEntryPoint(missing.entry, entry, error));
            EXPECT_EQ(nullptr, entry);
            EXPECT_NE(std::string::npos, error.find(missing.named)) << error;
        }
    }
}

} // namespace
