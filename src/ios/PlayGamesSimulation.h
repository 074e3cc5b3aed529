#ifndef IOS_PLAYGAMESSIMULATION_H
#define IOS_PLAYGAMESSIMULATION_H

#include "ios/SensorSimulation.h"

namespace ios {

/*!
 @class PlayGamesSimulation
 The simulation file's line for the Play Games sign-in this machine lacks:

     F playgames account TOKEN PLAYERID [EXPIRY]   the account later sign-ins find
                                                    (EXPIRY: seconds since 1970; none when left out)
     F playgames account none                      no account: later sign-ins fail

 It reaches the client of every configured Play Games service of the
 running application; a run without one refuses the line. Main thread only.
*/
class PlayGamesSimulation {
public:
    /*! Adds the "playgames" source to script. */
    static void addSource(FrameScript& script, const SensorSimulation::ApplicationGetter& application);
};

} // namespace ios

#endif
