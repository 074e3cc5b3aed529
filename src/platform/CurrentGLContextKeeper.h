#ifndef PLATFORM_CURRENTGLCONTEXTKEEPER_H
#define PLATFORM_CURRENTGLCONTEXTKEEPER_H

namespace platform {

/*!
 @class CurrentGLContextKeeper
 Puts the thread's current EGL context back as it was when this object was
 made, if the code that ran meanwhile left another one current, or none.

 The game's GL context is made current through SDL, which remembers what it
 made current and skips a call that asks for the same again. WebKit and GTK
 make contexts of their own current on the main thread (WebKit's shared
 context when its first page is set up) and do not always put the game's
 back: SDL would then take the game's for current while no context is, and
 the game's GL calls would go nowhere. So every call into them keeps one of
 these across it: afterwards the context that SDL remembers is current again.

 One thread; made and destroyed on the same one, in nesting order.
*/
class CurrentGLContextKeeper {
public:
    CurrentGLContextKeeper();
    ~CurrentGLContextKeeper();

    CurrentGLContextKeeper(const CurrentGLContextKeeper&) = delete;
    CurrentGLContextKeeper& operator=(const CurrentGLContextKeeper&) = delete;

private:
    // EGL's handles, kept as the opaque pointers they are, so that this header needs no EGL header.
    void* display;
    void* context;
    void* drawSurface;
    void* readSurface;
};

} // namespace platform

#endif
