#include "platform/MachineIdentity.h"

#include <cctype>

#include "platform/SmallFile.h"

namespace platform {

namespace {

// Room for the id, its newline and some stray white space; anything longer is not a machine-id file.
const std::size_t MACHINE_ID_FILE_LIMIT = 256;
const std::size_t MACHINE_ID_LENGTH = 32;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::vector<std::string> MachineIdentity::getMachineIdFiles() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::string MachineIdentity::readMachineId(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::string text;
        if (SmallFile::read(file, MACHINE_ID_FILE_LIMIT, text)) {
            const std::string id = parseMachineId(text);
            if (!id.empty()) {
                return id;
            }
        }
    }
    return std::string();
}

std::string MachineIdentity::parseMachineId(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isWhiteSpace(text[end - 1])) {
        --end;
    }
    if (end - begin != MACHINE_ID_LENGTH) {
        return std::string();
    }
    std::string id;
    for (std::size_t i = begin; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) {
            return std::string();
        }
        id += static_cast<char>(std::tolower(c));
    }
    // An all-zero id is what a system without one reports; it tells machines apart no better than nothing.
    return id.find_first_not_of('0') == std::string::npos ? std::string() : id;
}

} // namespace platform
