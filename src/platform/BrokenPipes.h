#ifndef PLATFORM_BROKENPIPES_H
#define PLATFORM_BROKENPIPES_H

namespace platform {

/*!
 @class BrokenPipes
 Keeps a write to a pipe or socket whose reader has gone from ending the
 process (SIGPIPE): the write fails with EPIPE instead, and the writer treats
 the output as closed. Standard output piped into a program that stops
 reading (`pevrixjs | head`) would otherwise end the run where it stands,
 without its orderly end.
*/
class BrokenPipes {
public:
    /*!
     From now on, for the whole process, SIGPIPE does nothing. It is handled
     by a function that does nothing rather than ignored, so that programs
     this one starts get the default back. A disposition the process was
     started with other than the default (ignored already) is kept. Call it
     before any thread starts.
    */
    static void neverEndTheProgram();
};

} // namespace platform

#endif
