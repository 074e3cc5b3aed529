#ifndef PLATFORM_OPENALOUTPUTS_H
#define PLATFORM_OPENALOUTPUTS_H

namespace platform {

/*!
 @class OpenALOutputs
 The sound outputs the OpenAL library looks for when it starts. Looking for
 them loads the client libraries of the sound servers (PulseAudio, JACK and
 what they link) and tries to reach each server; a run whose sound the program
 renders itself (a loopback device) needs none of them. What is set here is
 the program's own: the programs it starts do not inherit it (OwnEnvironment).
*/
class OpenALOutputs {
public:
    /*!
     Makes the library look for no output when it starts, unless the user
     named the outputs to look for (ALSOFT_DRIVERS). It changes the process's
     environment: call it before any other thread starts (and so before the
     library's first call, after which it has no effect).
    */
    static void lookForNone();

    /*!
     Keeps the library's own lines ("AL lib: (EE) ..." on standard error, one
     for each output it cannot open on a machine without a sound card) off
     the terminal, unless the user named its log level or log file
     (ALSOFT_LOGLEVEL, ALSOFT_LOGFILE). The library has no way to hand its
     lines to the program: the caller logs what a failed open tells instead.
     It changes the process's environment: call it as lookForNone.
    */
    static void printNothing();
};

} // namespace platform

#endif
