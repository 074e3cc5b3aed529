/*
 * Reduces the locale variables to a short language tag in two steps: getMessagesLocale picks one
 * locale name, and preferredLanguageOf cuts that name down to a tag. The first step reads
 * variables only through the callable it is given, so it also works on values other than the
 * process's own. Nothing is kept between calls.
 */
#include "platform/LocaleEnvironment.h"

#include <cstdlib>

namespace platform {

namespace {

// An empty name counts as well, which covers unset variables and the empty entries of LANGUAGE.
bool isCLocale(const std::string& name) {
    // "C.UTF-8" is the C locale with UTF-8 text: still no language of its own.
    return name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0;
}

// Compares ASCII ranges directly, so the answer does not depend on the C library's current locale
// as isalpha would.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

std::string LocaleEnvironment::getVariable(const char* name) {
    const char* value = std::getenv(name);
    // getenv answers null for an unset variable, from which no string may be built; unset and
    // empty look alike to callers.
    return value != nullptr ? std::string(value) : std::string();
}

std::string LocaleEnvironment::getMessagesLocale(const Variables& variables) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variables(name);
        if (!locale.empty()) {
            break;
        }
    }
    // Tested before LANGUAGE is read, so LC_ALL=C with LANGUAGE=de still gives "C".
    if (isCLocale(locale)) {
        return "C";
    }
    // LANGUAGE is a list of preferences, "de_AT:de:en"; its empty entries mean nothing.
    const std::string languages = variables("LANGUAGE");
    std::size_t begin = 0;
    // For ":de" the first entry is empty and skipped, then begin is 1 and "de" is returned. At the
    // end of the list end becomes the size, so begin passes it and the loop stops.
    while (begin <= languages.size()) {
        std::size_t end = languages.find(':', begin);
        if (end == std::string::npos) {
            end = languages.size();
        }
        const std::string entry = languages.substr(begin, end - begin);
        if (!isCLocale(entry)) {
            return entry;
        }
        begin = end + 1;
    }
    return locale;
}

std::string LocaleEnvironment::preferredLanguageOf(const std::string& localeName) {
    // language[_territory][.codeset][@modifier]
    std::size_t end = 0;
    while (end < localeName.size() && isLetter(localeName[end])) {
        ++end;
    }
    // The letters must run up to a separator or the end: "de1" stops at the digit and falls back
    // to "en".
    const bool endsWell = end == localeName.size() || localeName[end] == '_' || localeName[end] == '-' ||
                          localeName[end] == '.' || localeName[end] == '@';
    if (isCLocale(localeName) || end < 2 || end > 3 || !endsWell) {
        return "en";
    }
    const std::string language = lowerCase(localeName.substr(0, end));
    std::string territory;
    if (end < localeName.size() && (localeName[end] == '_' || localeName[end] == '-')) {
        std::size_t territoryEnd = end + 1;
        while (territoryEnd < localeName.size() && isLetter(localeName[territoryEnd])) {
            ++territoryEnd;
        }
        // For "zh_TW.UTF-8" end is 2 and territoryEnd 5, so two characters from index 3 give "TW".
        territory = upperCase(localeName.substr(end + 1, territoryEnd - end - 1));
    }
    if (language == "pt" && territory == "PT") {
        return "pt-PT";
    }
    if (language == "en" && territory == "GB") {
        return "en-GB";
    }
    if (language == "zh") {
        return territory == "TW" || territory == "HK" || territory == "MO" ? "zh-Hant" : "zh-Hans";
    }
    return language;
}

std::string LocaleEnvironment::getPreferredLanguage(const Variables& variables) {
    // With LANG=de_DE.UTF-8 and LANGUAGE=pt_PT:en the first step gives "pt_PT" and the second
    // "pt-PT".
    return preferredLanguageOf(getMessagesLocale(variables));
}

} // namespace platform
