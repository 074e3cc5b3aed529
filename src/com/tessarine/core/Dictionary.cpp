/*
 * Wraps one ordered map from text keys to shared objects, which every operation reads or changes
 * directly. The map's key order also fixes the order of the printed text and which unknown key
 * checkValidKeys reports. The two throw helpers serve getCheckedValue in the header, which looks
 * values up through get.
 */
#include "com/tessarine/core/Dictionary.h"

#include <algorithm>

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/InvalidDictionaryKeyException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/NullableObjects.h"

QPLX_REGISTER_CLASS(com::tessarine::core::Dictionary)

namespace com {
namespace tessarine {
namespace core {

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() = default;

SPDictionary Dictionary::New() {
    return std::make_shared<Dictionary>();
}

bool Dictionary::equals(const Object& other) const {
    if (this == &other) {
        return true;
    }
    const Dictionary* dictionary = dynamic_cast<const Dictionary*>(&other);
    // With equal sizes it is enough to find each of this map's keys in the other: an extra key
    // there would mean that one from here is missing.
    if (dictionary == nullptr || dictionary->map.size() != map.size()) {
        return false;
    }
    for (const Map::value_type& entry : map) {
        // Uses find rather than get, because get answers empty both for an absent key and for an
        // empty value; { a: empty } and { b: empty } must differ.
        const const_iterator found = dictionary->map.find(entry.first);
        if (found == dictionary->map.end() || !equalOrBothEmpty(entry.second, found->second)) {
            return false;
        }
    }
    return true;
}

std::string Dictionary::toString() const {
    std::string text = "Dictionary = [ ";
    for (const_iterator entry = map.begin(); entry != map.end(); ++entry) {
        // The comma goes before each entry but the first, so an empty dictionary prints as
        // "Dictionary = [ ]".
        if (entry != map.begin()) {
            text += ", ";
        }
        text += "'" + entry->first + "' : " + textOrNull(entry->second);
    }
    return text + "]";
}

SPObject Dictionary::get(const std::string& key) const {
    // Looking up with find leaves the map unchanged, whereas operator[] would insert an empty
    // entry for an absent key.
    const const_iterator found = map.find(key);
    return found == map.end() ? SPObject() : found->second;
}

void Dictionary::put(const std::string& key, const SPObject& value) {
    // An empty value is stored like any other: the key stays present, and only remove or clear
    // takes it out.
    map[key] = value;
}

bool Dictionary::hasKey(const std::string& key) const {
    return map.count(key) != 0;
}

void Dictionary::remove(const std::string& key) {
    map.erase(key);
}

void Dictionary::clear() {
    map.clear();
}

uint32 Dictionary::size() const {
    return static_cast<uint32>(map.size());
}

// Iterators walk the live map: put leaves them valid, but removing the entry one stands on
// invalidates it.
Dictionary::iterator Dictionary::begin() {
    return map.begin();
}

Dictionary::iterator Dictionary::end() {
    return map.end();
}

Dictionary::const_iterator Dictionary::begin() const {
    return map.begin();
}

Dictionary::const_iterator Dictionary::end() const {
    return map.end();
}

void Dictionary::checkValidKeys(const std::string* validKeys, uint32 count, const std::string& name) const {
    if (validKeys == nullptr) {
        QPLX_THROW(NullPointerException, "The given valid keys array cannot be null.");
    }
    // One past the last valid key. A count of 0 makes the range empty, so the first key found is
    // refused, while an empty dictionary still passes.
    const std::string* const validEnd = validKeys + count;
    for (const Map::value_type& entry : map) {
        if (std::find(validKeys, validEnd, entry.first) != validEnd) {
            continue;
        }
        // The list is built only once a bad key is found; valid keys a and b become "'a', 'b'".
        std::string list;
        for (const std::string* valid = validKeys; valid != validEnd; ++valid) {
            list += (valid == validKeys ? "'" : ", '") + *valid + "'";
        }
        QPLX_THROW(InvalidDictionaryKeyException, "The '" + name + "' dictionary has a key '" + entry.first +
                                                      "' that is not inside its valid keys [" + list + "]");
    }
}

void Dictionary::throwMissingKey(const std::string& key, const std::string& function, uint32 line) {
    // Calls decorate directly because QPLX_THROW would record this helper's own name and line
    // instead of the ones passed in.
    throw IllegalArgumentException(Exception::decorate("IllegalArgumentException",
                                                       "Key " + key + " does not exist in dictionary", function, line));
}

// Reached only for a non-empty value, since getCheckedValue treats an empty one as missing; type
// is the registered name of the class asked for.
void Dictionary::throwWrongType(const std::string& key, const std::string& type, const std::string& function,
                                uint32 line) {
    throw IllegalArgumentException(Exception::decorate(
        "IllegalArgumentException", "Dictionary key '" + key + "' is not of type " + type, function, line));
}

} // namespace core
} // namespace tessarine
} // namespace com
