#ifndef VANTRO_GOOGLEPLAYGAMES_ABSTRACTGOOGLEPLAYGAMESSERVICE_H
#define VANTRO_GOOGLEPLAYGAMES_ABSTRACTGOOGLEPLAYGAMESSERVICE_H

#include <string>
#include <vector>

#include "com/tessarine/core/Object.h"
#include "vantro/googleplaygames/GooglePlayGamesService.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class AbstractGooglePlayGamesService
 What every platform's Play Games service shares: the listener list, the
 session notification, and addScore on top of the platform's own request.
 The platform supplies the other ten operations. Main thread only.
*/
class AbstractGooglePlayGamesService : public ::com::tessarine::core::Object, public GooglePlayGamesService {
public:
    /*! The error message when the player is not signed in. */
    static const char* const NOT_LOGGED_IN;

    ~AbstractGooglePlayGamesService() override;

    /*! Appends listener unless the same object is in the list already; null is not checked. */
    void addServiceListener(const SPGooglePlayGamesServiceListener& listener) override;
    /*! Removes the first entry holding the same object, if any. */
    void removeServiceListener(const SPGooglePlayGamesServiceListener& listener) override;

    /*!
     Adds score to the player's all-time score on the leaderboard: a GET of
     /games/v1/players/<player>/leaderboards/<leaderboard>/scores/ALL_TIME,
     then a POST of /games/v1/leaderboards/<leaderboard>/scores with the query
     score=<sum> (ids percent-encoded). The first item's "scoreValue" is the
     current score: integer text is read exactly, other text as a decimal
     number with the fraction dropped, a negative or unreadable one as 0; an
     answer without one counts 0. The callback gets:
     - Error(0, "User is not logged In") when nobody is signed in; nothing is sent;
     - the GET's error, with no POST;
     - an Error (the API's code when it gives a number, else 0, and its
       message) when the GET's answer holds an "error" entry, with no POST;
     - an Error of code 0 when the current score or the sum does not fit in 64
       bits, with no POST;
     - otherwise the POST's error, or the error its answer holds; null on
       success.
    */
    void addScore(uint64 score, const std::string& leaderboardId, const Callback& callback) override;

protected:
    AbstractGooglePlayGamesService();

    /*! Tells every listener, in order over a copy of the list, that the session changed. */
    void notifySessionChanged(const GooglePlaySession& session, const ::com::tessarine::core::SPError& error);

    /*!
     One request through request(), without body or headers, whose callback
     gets the answer and the failure it ends in: the transport's error, else
     an Error made from the answer's "error" entry (its "code" when that is a
     number, else 0, and its "message", else the entry's text), else null.
     The web API answers a refusal with such an entry and a transport that
     succeeded, which must not reach a caller as success.
    */
    void checkedRequest(const std::string& path, const ::com::tessarine::core::SPDictionary& params,
                        const std::string& method, const RequestCallback& callback);

private:
    std::vector<SPGooglePlayGamesServiceListener> listeners;
};

} // namespace googleplaygames
} // namespace vantro

#endif
