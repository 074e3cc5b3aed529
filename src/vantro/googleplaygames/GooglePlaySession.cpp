/*
 * Holds the values of one sign-in and copies them into a dictionary, the form in which the script
 * extension hands a session on. Each call builds a new dictionary, so changing it leaves the
 * session alone.
 */
#include "vantro/googleplaygames/GooglePlaySession.h"

#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt64.h"

namespace vantro {
namespace googleplaygames {

// Only the number needs setting; the strings start out empty.
GooglePlaySession::GooglePlaySession() : expirationDate(0) {
}

GooglePlaySession::GooglePlaySession(const std::string& accessToken, const std::string& state, uint64 expirationDate,
                                     const std::string& playerId)
    : accessToken(accessToken), state(state), expirationDate(expirationDate), playerId(playerId) {
}

::com::tessarine::core::SPDictionary GooglePlaySession::toDictionary() const {
    using namespace ::com::tessarine::core;
    const SPDictionary dictionary = Dictionary::New();
    dictionary->put("access_token", String::New(accessToken));
    dictionary->put("state", String::New(state));
    // Boxed as UInt64 to match the field's unsigned 64-bit type.
    dictionary->put("expirationDate", std::make_shared<UInt64>(expirationDate));
    dictionary->put("playerId", String::New(playerId));
    return dictionary;
}

} // namespace googleplaygames
} // namespace vantro
