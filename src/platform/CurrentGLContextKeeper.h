#ifndef PLATFORM_CURRENTGLCONTEXTKEEPER_H
#define PLATFORM_CURRENTGLCONTEXTKEEPER_H

namespace platform {

/*!
 @class CurrentGLContextKeeper
 Puts the thread's current GL context back as it was when this object was
 made, if the code that ran meanwhile left another one current, or none.
 The context may be an EGL one or a GLX one (a window's, SDLLibrary).

 The game's GL context is made current through SDL, which remembers what it
 made current and skips a call that asks for the same again. WebKit and GTK
 make contexts of their own current on the main thread (WebKit's shared
 context, an EGL one, when its first page is set up) and do not always put
 the game's back: SDL would then take the game's for current while no
 context is, and the game's GL calls would go nowhere. So every call into
 them keeps one of these across it: afterwards the context that SDL
 remembers is current again.

 A thread holds a context of one interface at a time: EGL refuses to make
 a context current while a GLX one is, and GLX, the other way round, raises
 an X error that ends the process. So a GLX context is let go for the time
 of the keeper, and any EGL context let go before it is made current again.

 One thread; made and destroyed on the same one, in nesting order.
*/
class CurrentGLContextKeeper {
public:
    CurrentGLContextKeeper();
    ~CurrentGLContextKeeper();

    CurrentGLContextKeeper(const CurrentGLContextKeeper&) = delete;
    CurrentGLContextKeeper& operator=(const CurrentGLContextKeeper&) = delete;

private:
    // EGL's and GLX's handles, kept as the opaque values they are, so that this header needs neither's header.
    void* display;
    void* context;
    void* drawSurface;
    void* readSurface;
    void* glxDisplay = nullptr;
    void* glxContext = nullptr;
    unsigned long glxDrawable = 0;
    unsigned long glxReadable = 0;
};

} // namespace platform

#endif
