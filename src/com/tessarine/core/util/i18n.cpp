/*
 * Keeps translations in a map of sections and answers lookups by trying up to three of them in
 * turn. A section has to be added before its keys, and the default locale set before a differing
 * current one, since setting the default overwrites both.
 */
#include "com/tessarine/core/util/i18n.h"

#include "com/tessarine/core/util/ResourceManagerException.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

void i18n::clear() {
    sections.clear();
    defaultLocale.clear();
    locale.clear();
}

void i18n::addSection(const std::string& name) {
    sections[name] = Section();
}

void i18n::setDefaultLocale(const std::string& name) {
    defaultLocale = name;
    locale = name;
}

void i18n::setLocale(const std::string& name) {
    locale = name;
}

std::string i18n::getLocale() const {
    return locale;
}

std::string i18n::getDefaultLocale() const {
    return defaultLocale;
}

void i18n::addKeyToSection(const std::string& section, const std::string& key, const std::string& value) {
    // Uses find because operator[] would silently create a section for a misspelled name.
    const auto found = sections.find(section);
    if (found == sections.end()) {
        throw ResourceManagerException("i18n::addKeyToSection = no section named " + section);
    }
    found->second[key] = value;
}

std::string i18n::translate(const std::string& key) const {
    std::string value;
    // The first hit ends the search, and a key stored with an empty text counts as a hit. Section
    // names match exactly, so "fr_CA" does not fall back to "fr".
    if (lookUp(locale, key, value) || lookUp(defaultLocale, key, value) || lookUp("default", key, value)) {
        return value;
    }
    return key;
}

bool i18n::lookUp(const std::string& section, const std::string& key, std::string& value) const {
    const auto foundSection = sections.find(section);
    if (foundSection == sections.end()) {
        return false;
    }
    const auto foundKey = foundSection->second.find(key);
    if (foundKey == foundSection->second.end()) {
        return false;
    }
    value = foundKey->second;
    return true;
}

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
