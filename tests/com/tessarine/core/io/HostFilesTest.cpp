#include "com/tessarine/core/io/HostFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <boost/filesystem.hpp>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "support/ExceptionAssertions.h"
#include "support/RootedFileSystem.h"
#include "support/StorageRoots.h"

using com::tessarine::core::IllegalArgumentException;
using com::tessarine::core::io::FileSystem;
using com::tessarine::core::io::HostFiles;
namespace fs = boost::filesystem;

namespace {

const FileSystem::StorageType INTERNAL = FileSystem::INTERNAL_STORAGE;
const FileSystem::StorageType EXTERNAL = FileSystem::EXTERNAL_STORAGE;
const FileSystem::StorageType TEMPORARY = FileSystem::TEMPORARY_STORAGE;

// A data folder (internal and external storage) and a temporary folder, holding the host's files; outside them
// lies whatever else the machine holds.
class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data + "/saves");
        fs::create_directories(temporary + "/URLResources");
        files.roots[INTERNAL] = data;
        files.roots[EXTERNAL] = data;
        files.roots[TEMPORARY] = temporary;
        for (const char* name : {".pevrixjs-lock", "ls.cdf", "QPLXPreferences.cf"}) {
            std::ofstream(data + "/" + name) << "the host's";
        }
        std::ofstream(temporary + "/URLResources/audio_file_1.ogg") << "a sound";
        std::ofstream(data + "/saves/slot1.png") << "the game's";
        fs::create_symlink(data + "/.pevrixjs-lock", data + "/saves/lock-link");
        fs::create_symlink(data + "/ls.cdf", temporary + "/store-link");
        fs::create_directory_symlink(data, data + "/saves/up");
        fs::create_directory_symlink(data, temporary + "/data-link");
        fs::create_hard_link(data + "/ls.cdf", data + "/saves/second-name");
        fs::create_symlink(data + "/saves/slot1.png", data + "/saves/own-link");
    }

    testsupport::TemporaryFolder folder;
    const std::string data = folder.path + "/data";
    const std::string temporary = folder.path + "/tmp";
    testsupport::RootedFileSystem files;
};

// Each of the host's files by every way of naming it: as it is, in other spellings, through links to it or to its
// folder, by a second name, from the other storage kinds. A game's own files, and names that merely look alike,
// stay writable.
TEST_F(HostFilesTest, AGameNeverWritesAFileTheHostKeepsByAnyName) {
    const struct {
        FileSystem::StorageType storage;
        std::string path;
    } refused[] = {
        {INTERNAL, ".pevrixjs-lock"},
        {INTERNAL, "./.pevrixjs-lock"},
        {INTERNAL, "saves/../.pevrixjs-lock"},
        {INTERNAL, "//.pevrixjs-lock"},
        {INTERNAL, ".pevrixjs-package-id"},
        {INTERNAL, "/ls.cdf"},
        {INTERNAL, "ls_tmp.cdf"}, // not there now, but the store's as soon as it saves
        {EXTERNAL, "ls.cdf"},
        {INTERNAL, "QPLXPreferences.cf"},
        {INTERNAL, "ResourcesConfig.cf"},
        {INTERNAL, "saves/lock-link"},
        {INTERNAL, "saves/second-name"},
        {INTERNAL, "saves/up/ls.cdf"},
        {INTERNAL, "saves/up/saves/up/.pevrixjs-lock"},
        {TEMPORARY, "qplx_canvasToDataURL.png"},
        {TEMPORARY, "__analytics__"},
        {TEMPORARY, "URLResources/audio_file_1.ogg"},
        {TEMPORARY, "URLResources/new.png"},
        {INTERNAL, "saves/.~save-0123456789abcdef"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        try {
            HostFiles::gameWritePath(files, c.storage, c.path);
            ADD_FAILURE() << "allowed";
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 "The file '" + c.path +
                                                     "' is one the host keeps in the game's storage: a game never "
                                                     "writes it.",
                                                 "gameWritePath"));
        }
    }

    const struct {
        FileSystem::StorageType storage;
        std::string path;
        std::string fullPath;
    } allowed[] = {
        {INTERNAL, "capture.png", data + "/capture.png"},
        {INTERNAL, "saves/ls.cdf", data + "/saves/ls.cdf"},
        {INTERNAL, "ls.cdf.png", data + "/ls.cdf.png"},
        {INTERNAL, "saves/own-link", data + "/saves/own-link"},
        {INTERNAL, "saves/up/saves/slot1.png", data + "/saves/up/saves/slot1.png"},
        {TEMPORARY, ".pevrixjs-lock", temporary + "/.pevrixjs-lock"},
        {TEMPORARY, "URLResources.png", temporary + "/URLResources.png"},
    };
    for (const auto& c : allowed) {
        EXPECT_EQ(c.fullPath, HostFiles::gameWritePath(files, c.storage, c.path)) << c.path;
    }

    // From the temporary folder, a link to the data folder leads out of the root: refused before anything else.
    for (const char* path : {"store-link", "data-link/.pevrixjs-lock", "data-link/saves/../ls.cdf"}) {
        EXPECT_THROW(HostFiles::gameWritePath(files, TEMPORARY, path), IllegalArgumentException) << path;
    }
}

TEST_F(HostFilesTest, APathThatLeadsOutOfItsRootIsRefusedAsEveryRead) {
    fs::create_directory_symlink(folder.path, data + "/out");
    for (const char* path : {"../elsewhere.png", "out/elsewhere.png"}) {
        EXPECT_THROW(HostFiles::gameWritePath(files, INTERNAL, path), IllegalArgumentException) << path;
    }
}

} // namespace
