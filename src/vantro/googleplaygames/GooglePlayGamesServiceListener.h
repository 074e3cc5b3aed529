#ifndef VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICELISTENER_H
#define VANTRO_GOOGLEPLAYGAMES_GOOGLEPLAYGAMESSERVICELISTENER_H

#include <memory>

#include "com/tessarine/core/Error.h"
#include "vantro/googleplaygames/GooglePlaySession.h"

namespace vantro {
namespace googleplaygames {

class GooglePlayGamesService;

/*!
 @class GooglePlayGamesServiceListener
 Hears the sign-in state of a GooglePlayGamesService. Main thread only.
*/
class GooglePlayGamesServiceListener {
public:
    virtual ~GooglePlayGamesServiceListener();

    /*!
     A sign-in or sign-out completed: session is the new session (the empty
     one after a sign-out or a failed sign-in), error the failure or null.
    */
    virtual void onSessionChanged(const std::shared_ptr<GooglePlayGamesService>& service,
                                  const GooglePlaySession& session, const ::com::tessarine::core::SPError& error) = 0;
};

typedef std::shared_ptr<GooglePlayGamesServiceListener> SPGooglePlayGamesServiceListener;

} // namespace googleplaygames
} // namespace vantro

#endif
