#ifndef PLATFORM_GAMECONTROLLERRUMBLE_H
#define PLATFORM_GAMECONTROLLERRUMBLE_H

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class GameControllerRumble
 The rumble motors of a connected game controller, through SDL. SDL's
 game-controller support starts on the first call, never while the program
 loads, and stops when the program exits. Controllers plugged in or out
 between calls are noticed. Headless, or with no controller that can rumble,
 both answer false. Main thread only.
*/
class GameControllerRumble {
public:
    /*! True when a connected game controller can rumble. */
    static bool isAvailable();

    /*! Rumbles that controller at full strength for milliseconds; false when there is none. */
    static bool rumble(uint32 milliseconds);
};

} // namespace platform

#endif
