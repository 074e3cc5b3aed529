/*
 * Answers questions that need only text or bytes already in memory: which storage kind a name
 * stands for, how a path splits into its parts, and which format a block of data announces. The
 * static functions work from their arguments and one constant table, keep nothing between calls
 * and never ask the disk, so a path need not exist. They do not build on one another and can be
 * called in any order.
 */
#include "com/tessarine/core/io/FileSystem.h"

#include <cstring>

#include <boost/filesystem/path.hpp>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"

QPLX_REGISTER_INTERFACE(com::tessarine::core::io::FileSystem);

namespace com {
namespace tessarine {
namespace core {
namespace io {

namespace {

struct MagicNumber {
    FileSystem::FileFormat format;
    // How many of the bytes count. It is stored because a signature may itself contain zeros, so a
    // zero cannot mark its end; the unused rest of the array is zero and is never compared. It
    // must not exceed the array's 16.
    uint32 length;
    uint8 bytes[16];
};

// Tried in this order; the first whose bytes all lead the data wins.
const MagicNumber MAGIC_NUMBERS[] = {
    {FileSystem::FILE_FORMAT_JPEG, 3, {0xFF, 0xD8, 0xFF}},
    {FileSystem::FILE_FORMAT_PNG, 8, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}},
    {FileSystem::FILE_FORMAT_GIF, 6, {'G', 'I', 'F', '8', '7', 'a'}},
    {FileSystem::FILE_FORMAT_GIF, 6, {'G', 'I', 'F', '8', '9', 'a'}},
    {FileSystem::FILE_FORMAT_BMP, 2, {'B', 'M'}},
    {FileSystem::FILE_FORMAT_QUICKTIME, 12, {0x00, 0x00, 0x00, 0x20, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '}},
    {FileSystem::FILE_FORMAT_QUICKTIME, 12, {0x00, 0x00, 0x00, 0x14, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '}},
    {FileSystem::FILE_FORMAT_MPEG4, 12, {0x00, 0x00, 0x00, 0x14, 'f', 't', 'y', 'p', '3', 'g', 'p', '5'}},
    {FileSystem::FILE_FORMAT_MPEG4, 12, {0x00, 0x00, 0x00, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'}},
    {FileSystem::FILE_FORMAT_MPEG, 4, {0x00, 0x00, 0x01, 0xB3}},
    {FileSystem::FILE_FORMAT_MPEG, 4, {0x00, 0x00, 0x01, 0xB7}},
    {FileSystem::FILE_FORMAT_MPEG, 4, {0x00, 0x00, 0x01, 0xB9}},
    {FileSystem::FILE_FORMAT_MPEG, 4, {0x00, 0x00, 0x01, 0xBA}},
    {FileSystem::FILE_FORMAT_FLV, 4, {'F', 'L', 'V', 0x01}},
    {FileSystem::FILE_FORMAT_MP3, 3, {'I', 'D', '3'}},
    {FileSystem::FILE_FORMAT_ASF,
     16,
     {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}},
    {FileSystem::FILE_FORMAT_FLAC, 8, {'f', 'L', 'a', 'C', 0x00, 0x00, 0x00, 0x22}},
    {FileSystem::FILE_FORMAT_ZIP, 4, {'P', 'K', 0x03, 0x04}},
    {FileSystem::FILE_FORMAT_GZIP, 3, {0x1F, 0x8B, 0x08}},
    {FileSystem::FILE_FORMAT_RAR, 7, {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00}},
    {FileSystem::FILE_FORMAT_XML, 14, {'<', '?', 'x', 'm', 'l', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n', '='}},
    {FileSystem::FILE_FORMAT_COMPRESSED_FLASH, 3, {'C', 'W', 'S'}},
};

} // namespace

FileSystem::~FileSystem() = default;

FileSystem::StorageType FileSystem::stringToStorageType(const std::string& text) {
    if (text == "APP_STORAGE") {
        return APP_STORAGE;
    }
    if (text == "INTERNAL_STORAGE") {
        return INTERNAL_STORAGE;
    }
    if (text == "EXTERNAL_STORAGE") {
        return EXTERNAL_STORAGE;
    }
    if (text == "TEMPORARY_STORAGE") {
        return TEMPORARY_STORAGE;
    }
    throw IllegalArgumentException("stringToStorageType received an unknown storage type: " + text);
}

// Boost's rules, not std::filesystem's: callers and stored paths rely on "game/" naming "." and having the parent
// "game".
std::string FileSystem::getFileName(const std::string& path) {
    return boost::filesystem::path(path).filename().string();
}

std::string FileSystem::getParentPath(const std::string& path) {
    const boost::filesystem::path value(path);
    // "a/b" gives "a", and "a" gives "a" again, so a loop that climbs towards the top must stop
    // when the result equals its argument, not when it is empty.
    return value.has_parent_path() ? value.parent_path().string() : path;
}

std::string FileSystem::getFileExtension(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    // For "name." the dot is at 4 and the size is 5, so nothing follows it.
    if (dot == std::string::npos || dot + 1 == path.size()) {
        return std::string();
    }
    // "x.tar.gz" gives "gz", ".profile" gives "profile", and "a.b/c" gives "b/c". Letter case is
    // kept.
    return path.substr(dot + 1);
}

FileSystem::FileFormat FileSystem::getFileType(const SPData& data) {
    if (!data) {
        return FILE_FORMAT_UNKNOWN;
    }
    for (const MagicNumber& magic : MAGIC_NUMBERS) {
        // The length test must come first, as it keeps memcmp from reading past the end of short
        // data. Empty data fails it for every entry.
        if (data->getLength() >= magic.length && std::memcmp(data->getBytes(), magic.bytes, magic.length) == 0) {
            // If one signature begins with another, the longer must stand earlier in the table, or
            // the shorter would answer for it.
            return magic.format;
        }
    }
    return FILE_FORMAT_UNKNOWN;
}

} // namespace io
} // namespace core
} // namespace tessarine
} // namespace com
