/*
 * Makes, checks and reads a package's random identity. make yields the bare digits, fileText adds
 * the newline they are stored with, and parse accepts exactly that form, so a made identity comes
 * back unchanged. read passes the file's text through parse.
 */
#include "platform/PackageIdentity.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/SmallFile.h"

namespace platform {

namespace {

const std::size_t DIGITS = 32;

} // namespace

const char PackageIdentity::FILE_NAME[] = "pevrixjs-package-id";

bool PackageIdentity::make(std::string& identity, std::string& error) {
    unsigned char bytes[DIGITS / 2];
    std::size_t got = 0;
    // getrandom may be interrupted or give fewer bytes than asked, so each pass asks only for the
    // rest.
    while (got < sizeof bytes) {
        const ssize_t read = getrandom(bytes + got, sizeof bytes - got, 0);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            error = std::string("the system's random source failed: ") + std::strerror(errno);
            return false;
        }
        got += static_cast<std::size_t>(read);
    }
    static const char digits[] = "0123456789abcdef";
    identity.clear();
    for (const unsigned char byte : bytes) {
        // The high half goes first: 0x3a becomes "3a", and 16 bytes give the 32 digits.
        identity += digits[byte >> 4];
        identity += digits[byte & 0x0f];
    }
    return true;
}

std::string PackageIdentity::parse(const std::string& text) {
    // The size is tested first, which keeps text[DIGITS] and the loop within the text.
    if (text.size() != DIGITS + 1 || text[DIGITS] != '\n') {
        return std::string();
    }
    for (std::size_t i = 0; i < DIGITS; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::string();
        }
    }
    return text.substr(0, DIGITS);
}

std::string PackageIdentity::fileText(const std::string& identity) {
    return identity + "\n";
}

PackageIdentity::Reading PackageIdentity::read(const std::string& packageFolder, std::string& identity) {
    identity.clear();
    const std::string path = packageFolder + "/" + FILE_NAME;
    struct stat status;
    // lstat looks at the name itself, so a link with a missing target does not count as ABSENT.
    if (lstat(path.c_str(), &status) != 0 && errno == ENOENT) {
        return ABSENT;
    }
    std::string text;
    // One byte more than a valid file holds shows a longer one.
    if (!SmallFile::read(path, DIGITS + 2, text)) {
        return MALFORMED;
    }
    identity = parse(text);
    return identity.empty() ? MALFORMED : VALID;
}

} // namespace platform
