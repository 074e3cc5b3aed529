/*
 * Reads an os-release text line by line into a map of names to unquoted values, then picks the
 * version from the map. Each line is trimmed, split at its first equals sign and unquoted; one
 * that fails on the way is dropped and the others still count.
 */
#include "platform/OSRelease.h"

#include <map>
#include <sstream>

#include "platform/SmallFile.h"

namespace platform {

namespace {

// Real files hold a few hundred bytes.
const std::size_t OS_RELEASE_LIMIT = 64 * 1024;

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A value in the shell's quoting, unquoted into value. False when a quote is left open or the value holds an
// unquoted blank (the shell would take that for a command).
bool unquote(const std::string& text, std::string& value) {
    value.clear();
    std::size_t i = 0;
    // Quoted and bare pieces may follow one another and are joined: a"b c"'d' gives ab cd.
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                return false;
            }
            // Nothing is special between single quotes. For 'ab' with i at 0, close is 3, so 2
            // characters are taken from index 1.
            value.append(text, i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Inside double quotes a backslash escapes only these; elsewhere it stays.
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string("\"\\$`").find(text[i + 1]) != std::string::npos) {
                    // Stepping over the backslash takes the next character as it is, so an escaped
                    // quote does not end the value.
                    ++i;
                }
                value += text[i];
                ++i;
            }
            if (!closed) {
                return false;
            }
        } else if (c == '\\') {
            // Outside quotes a backslash makes the next character literal, even a blank; at the
            // text's end it adds nothing.
            if (i + 1 < text.size()) {
                value += text[i + 1];
            }
            i += 2;
        } else if (c == ' ' || c == '\t') {
            return false;
        } else {
            value += c;
            ++i;
        }
    }
    return true;
}

std::string trimmed(const std::string& text) {
    // The carriage return counts as a blank because getline removes only the newline of a line
    // ending in both.
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return std::string();
    }
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string OSRelease::getVersion() {
    std::string text;
    // The second file is tried only when the first cannot be read; a readable first file without a
    // version still decides.
    if (!SmallFile::read("/etc/os-release", OS_RELEASE_LIMIT, text) &&
        !SmallFile::read("/usr/lib/os-release", OS_RELEASE_LIMIT, text)) {
        return std::string();
    }
    return versionOf(text);
}

std::string OSRelease::versionOf(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        bool wellFormed = true;
        for (char c : name) {
            wellFormed = wellFormed && isNameCharacter(c);
        }
        std::string value;
        // A damaged later assignment stores nothing, so an earlier good one of the same name
        // stays.
        if (wellFormed && unquote(line.substr(equals + 1), value)) {
            // As in the shell, a later assignment wins.
            values[name] = value;
        }
    }
    const auto versionId = values.find("VERSION_ID");
    if (versionId != values.end() && !versionId->second.empty()) {
        return versionId->second;
    }
    const auto prettyName = values.find("PRETTY_NAME");
    return prettyName != values.end() ? prettyName->second : std::string();
}

} // namespace platform
