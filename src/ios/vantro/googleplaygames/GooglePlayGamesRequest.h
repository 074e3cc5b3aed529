#ifndef IOS_VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESREQUEST_H
#define IOS_VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESREQUEST_H

#include <string>

#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "vantro/googleplaygames/GooglePlayGamesService.h"

namespace vantro {
namespace googleplaygames {

/*!
 @class GooglePlayGamesRequest
 One signed exchange with the Play Games web API through the application's
 HTTP requests. The API's scheme and host come from the environment variable
 PEVRIXJS_PLAYGAMES_URL; without it nothing is sent, not even a name look-up.
 Main thread only.
*/
class GooglePlayGamesRequest {
public:
    /*! The environment variable that names the web API's scheme and host. */
    static const char* const ENDPOINT_VARIABLE;

    GooglePlayGamesRequest() = delete;

    /*!
     The URL of path: the endpoint (without a trailing "/") in front of a
     path that begins with "/", any other path whole; then "?" and the
     percent-encoded query of params when they are not empty.
    */
    static std::string url(const std::string& endpoint, const std::string& path,
                           const ::com::tessarine::core::SPDictionary& params);

    /*!
     Sends the request, method "GET" when empty, with the body when it is not
     empty, each header's text, and "Authorization: Bearer <token>". The
     callback gets, once the answer is in, a Dictionary parsed from the JSON
     body (null for any other JSON value, an empty body or text that does not
     parse, which is logged at ERROR level) and the transport's error. An
     answer outside the 2xx statuses that gives no dictionary ends in an
     Error of its status, "The Play Games web API answered HTTP <status>";
     one that gives a dictionary is the API's own answer and reaches the
     callback as it is, without an error. Without the endpoint the callback
     gets an Error at once, with a WARNING naming the variable; a request
     that cannot start (no application, a refused method) likewise, with an
     ERROR line.
    */
    static void send(const std::string& path, const ::com::tessarine::core::SPDictionary& params,
                     const std::string& method, const ::com::tessarine::core::SPData& body,
                     const ::com::tessarine::core::SPDictionary& headers, const std::string& accessToken,
                     const GooglePlayGamesService::RequestCallback& callback);
};

} // namespace googleplaygames
} // namespace vantro

#endif
