/*
 * Builds percent-encoded pieces of web addresses. query passes each key and value through encode
 * before adding "=" and "&", so a bare separator in its result never comes from the data.
 */
#include "vantro/googleplaygames/GooglePlayGamesURL.h"

#include "com/tessarine/core/util/StringUtils.h"

namespace vantro {
namespace googleplaygames {

namespace {

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

std::string GooglePlayGamesURL::encode(const std::string& text) {
    return ::com::tessarine::core::util::StringUtils::percentEncode(text, isUnreserved);
}

std::string GooglePlayGamesURL::query(const ::com::tessarine::core::SPDictionary& params) {
    std::string text;
    if (!params) {
        return text;
    }
    for (const auto& entry : *params) {
        // Empty only before the first pair, since even an empty key adds "=".
        if (!text.empty()) {
            text += '&';
        }
        // A null value keeps its key: a null "a" gives "a=".
        text += encode(entry.first) + "=" + encode(entry.second ? entry.second->toString() : std::string());
    }
    return text;
}

} // namespace googleplaygames
} // namespace vantro
