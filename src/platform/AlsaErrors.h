#ifndef PLATFORM_ALSAERRORS_H
#define PLATFORM_ALSAERRORS_H

namespace platform {

/*!
 @class AlsaErrors
 The error lines of ALSA, the library the sound library reaches the
 machine's sound cards through. ALSA prints them on standard error itself:
 on a machine without a sound card, each look for one prints a screenful of
 lines that tell the user nothing they can act on.
*/
class AlsaErrors {
public:
    /*! Takes one of ALSA's error lines: where in ALSA it rose, what went wrong, and the system's reason. */
    typedef void (*LineSink)(const char* line);

    /*!
     Sends ALSA's error lines to sink instead of standard error, process-wide, from now on (a null sink drops
     them). Loads ALSA's library for good on the first call, where the machine has it; where it does not, no
     line is printed anyway. Call it before the sound library first looks for an output. Any thread.
    */
    static void sendTo(LineSink sink);
};

} // namespace platform

#endif
