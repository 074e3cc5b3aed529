/*
 * Pins down the FileSystem helpers that work on text and bytes alone, so the tests create no
 * files. Storage names go through stringToStorageType, paths through the name, parent and
 * extension helpers, and leading bytes through getFileType. Apart from the short list of unknown
 * contents at the end, inputs run through tables or loops whose checks name the failing input and
 * go on to the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/io/FileSystem.h"

using namespace com::tessarine::core;
using namespace com::tessarine::core::io;
using namespace std::string_literals;

namespace {

TEST(FileSystemTest, StringToStorageTypeKnowsTheFourExactNames) {
    EXPECT_EQ(FileSystem::APP_STORAGE, FileSystem::stringToStorageType("APP_STORAGE"));
    EXPECT_EQ(FileSystem::INTERNAL_STORAGE, FileSystem::stringToStorageType("INTERNAL_STORAGE"));
    EXPECT_EQ(FileSystem::EXTERNAL_STORAGE, FileSystem::stringToStorageType("EXTERNAL_STORAGE"));
    EXPECT_EQ(FileSystem::TEMPORARY_STORAGE, FileSystem::stringToStorageType("TEMPORARY_STORAGE"));
    // The number matters as well as the name: StorageConfinementTest prints a location's storage
    // as its number and expects 3 for the temporary folder.
    EXPECT_EQ(3, static_cast<int>(FileSystem::TEMPORARY_STORAGE));

    // Near misses: the match folds no case, trims no blank and reads no number, so "0" does not
    // stand for the first type.
    for (const std::string text : {"app_storage", "APP_STORAGE ", "", "0", "SD_STORAGE"}) {
        try {
            FileSystem::stringToStorageType(text);
            // ADD_FAILURE throws nothing and does not return, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "no exception for \"" << text << "\"";
        } catch (const IllegalArgumentException& e) {
            // Undecorated: configuration errors show the text alone.
            EXPECT_EQ("stringToStorageType received an unknown storage type: " + text, e.getMessage());
        }
    }
}

TEST(FileSystemTest, PathHelpersFollowBoostFilesystemRules) {
    const struct {
        std::string path;
        // A trailing slash counts as an empty last element, reported as ".": "a/b/" gives "." with
        // parent "a/b", while "a//b" gives "b" with parent "a".
        std::string fileName;
        std::string parentPath;
    } cases[] = {
        {"game/index.html", "index.html", "game"},
        {"index.html", "index.html", "index.html"}, // no parent: the path itself
        {"game/", ".", "game"},                     // std::filesystem would name "" here
        {"a/b/", ".", "a/b"},
        {"/", "/", "/"},
        {"", "", ""},
        {"/x", "x", "/"},
        {"a//b", "b", "a"},
        {"www/img/a.png", "a.png", "www/img"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fileName, FileSystem::getFileName(c.path)) << c.path;
        EXPECT_EQ(c.parentPath, FileSystem::getParentPath(c.path)) << c.path;
    }
}

// The search for the dot ignores slashes, so "dir.old/name" yields "old/name". A leading dot
// counts too, letter case is kept, and a missing or final dot gives an empty text.
TEST(FileSystemTest, FileExtensionIsTheTextAfterTheLastDotAnywhere) {
    const struct {
        std::string path;
        std::string extension;
    } cases[] = {
        {"archive.tar.gz", "gz"}, {"name.", ""},        {"name", ""}, {"dir.old/name", "old/name"},
        {".hidden", "hidden"},    {"IMAGE.PNG", "PNG"}, {"", ""},     {"a/b.c/d.js", "js"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.extension, FileSystem::getFileExtension(c.path)) << c.path;
    }
}

TEST(FileSystemTest, FileTypeReadsEveryKnownSignature) {
    const struct {
        // Entries holding a zero byte need the s suffix, since a plain literal would end at the
        // first zero. The box sizes are split from "ftyp" because \x20 followed by f would be read
        // as one longer hex escape.
        std::string bytes;
        int format;
    } cases[] = {
        {"\xFF\xD8\xFF"s, 100},
        {"\x89PNG\r\n\x1A\n"s, 101},
        {"GIF87a", 102},
        {"GIF89a", 102},
        {"BM", 103},
        {"\0\0\0\x20"
         "ftypqt  "s,
         201},
        {"\0\0\0\x14"
         "ftypqt  "s,
         201},
        {"\0\0\0\x14"
         "ftyp3gp5"s,
         202},
        {"\0\0\0\x18"
         "ftypmp42"s,
         202},
        {"\0\0\x01\xB3"s, 203},
        {"\0\0\x01\xB7"s, 203},
        {"\0\0\x01\xB9"s, 203},
        {"\0\0\x01\xBA"s, 203},
        {"FLV\x01"s, 204},
        {"ID3", 301},
        {"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s, 302},
        {"fLaC\0\0\0\x22"s, 303},
        {"PK\x03\x04"s, 401},
        {"\x1F\x8B\x08"s, 402},
        {"Rar!\x1A\x07\0"s, 403},
        {"<?xml version=", 1001},
        {"CWS", 1101},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format, FileSystem::getFileType(Data::New(c.bytes))) << c.format;
        // Leading bytes decide, whatever follows them.
        EXPECT_EQ(c.format, FileSystem::getFileType(Data::New(c.bytes + "\x01\x02 rest of the file"s))) << c.format;
        // One byte short is no signature.
        EXPECT_EQ(99999, FileSystem::getFileType(Data::New(c.bytes.substr(0, c.bytes.size() - 1)))) << c.format;
    }
}

TEST(FileSystemTest, FileTypeOfNoSignatureIsUnknown) {
    // An empty pointer is accepted and reported as unknown instead of failing.
    EXPECT_EQ(FileSystem::FILE_FORMAT_UNKNOWN, FileSystem::getFileType(SPData()));
    EXPECT_EQ(99999, FileSystem::getFileType(Data::New("")));
    EXPECT_EQ(99999, FileSystem::getFileType(Data::New("\xFF\xD8"s)));
    EXPECT_EQ(99999, FileSystem::getFileType(Data::New("GIF88a")));
    EXPECT_EQ(99999, FileSystem::getFileType(Data::New("<?xml")));
    // The same size and "ftyp" give 201 in the table above when "qt  " follows, so the four
    // letters after "ftyp" decide too.
    EXPECT_EQ(99999, FileSystem::getFileType(Data::New("\0\0\0\x20"
                                                       "ftypisom"s)));
}

} // namespace
