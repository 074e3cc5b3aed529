#ifndef PLATFORM_URLOPENER_H
#define PLATFORM_URLOPENER_H

#include <sys/types.h>

#include <mutex>
#include <string>

namespace platform {

/*!
 @class URLOpener
 Hands a URL to the desktop's opener (xdg-open), which starts the browser or
 whatever application the desktop has for it, one opener at a time: while
 the opener it started last still runs, it starts no other: whatever asks
 for URLs, and however often, at most one opener runs for each object.

 Any thread; calls are serialised.
*/
class URLOpener {
public:
    /*! What open did. */
    enum Outcome {
        /*! The opener was started; what it then does is its own affair. */
        STARTED,
        /*! Nothing was started: the opener started before still runs. */
        BUSY,
        /*! Nothing was started, for the reason given. */
        FAILED
    };

    URLOpener();
    /*! An opener still running is left to run; it is not waited for. */
    ~URLOpener();

    URLOpener(const URLOpener&) = delete;
    URLOpener& operator=(const URLOpener&) = delete;

    /*!
     Starts xdg-open with url as its one argument, directly (no shell reads
     the text), in a session of its own, without the process's open files
     and without the settings the program made its own (OwnEnvironment),
     and answers at once: it never waits for the opener to end.
     BUSY, with the reason in failure, while the opener this object started
     before still runs. FAILED, with the reason in failure, when there is no
     display (neither DISPLAY nor WAYLAND_DISPLAY is set), when url is empty,
     starts with "-" (which the opener would take for an option) or holds a
     control character, when xdg-open is not on the PATH or when it cannot
     be started. The caller decides which URLs may be opened at all.
    */
    Outcome open(const std::string& url, std::string& failure);

    /*! True while the opener this object started last still runs. */
    bool isOpening();

private:
    // Whether the opener started last still runs; collects it once it has ended. Needs the mutex.
    bool stillRunning();

    std::mutex mutex;
    // The opener started last, until it has been seen to end; 0 when none.
    pid_t running;
};

} // namespace platform

#endif
