#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYSESSION_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYSESSION_H

#include <string>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Types.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlaySession
 The signed-in player, copied by value. The default session (empty texts,
 no expiry) stands for nobody signed in.
*/
class GooglePlaySession {
public:
    GooglePlaySession();
    GooglePlaySession(const std::string& accessToken, const std::string& state, uint64 expirationDate,
                      const std::string& playerId);

    /*! The OAuth 2 access token. */
    std::string accessToken;
    /*! The scope text of the authorisation. */
    std::string state;
    /*! When the token expires, in whole seconds since 1970 UTC; 0 when it does not. */
    uint64 expirationDate;
    /*! The signed-in user's id. */
    std::string playerId;

    /*!
     A new dictionary with always the four entries "access_token", "state",
     "playerId" (Strings) and "expirationDate" (a UInt64), whatever the
     session holds.
    */
    ::com::tessarine::core::SPDictionary toDictionary() const;
};

} // namespace googleplaygames
} // namespace vantro

#endif
