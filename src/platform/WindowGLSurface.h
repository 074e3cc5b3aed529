#ifndef PLATFORM_WINDOWGLSURFACE_H
#define PLATFORM_WINDOWGLSURFACE_H

#include <memory>
#include <string>

#include "platform/GLFramebuffer.h"
#include "platform/GLSurface.h"

namespace platform {

class GLTextureQuad;
class SDLFunctions;

/*!
 @class WindowGLSurface
 A GL surface in a resizable desktop window (SDL2). The system draws into
 the default framebuffer object, of the window's drawable size; present
 shows it in the window.

 Presenting runs in a second context of the same share group, the
 presenter's, which draws the framebuffer's colour texture over the window
 and swaps: the system's context is never touched by it, so its whole GL
 state is as it was (the swap interval is 0, so pacing is the frame
 driver's). On X11 the swap hands the frame to the X server through GLX's
 shared memory, or through EGL, which without a GPU driver sends it through
 the X server's socket (SDLLibrary). Window events reach the program
 through WindowEvents.
*/
class WindowGLSurface : public GLSurface {
public:
    /*!
     Opens a window titled title of width by height pixels with an OpenGL ES
     2.0 context, or 1.1 when 2.0 cannot start or openGLES1 asks for it, and
     makes it current. On X11 the contexts of 2.0 are made through the GL
     interface chosen (SDLLibrary), or through EGL when GLX cannot make them;
     those of 1.1 through EGL. Answers nothing, with the reason in error, when no
     window, context or framebuffer can be had.
    */
    static std::unique_ptr<WindowGLSurface> create(const std::string& title, uint32 width, uint32 height,
                                                   bool openGLES1, std::string& error);

    /*! Closes the window, releasing the framebuffer and both contexts. */
    ~WindowGLSurface() override;

    void makeCurrent() override;
    bool isCurrent() const override;
    bool isOpenGLES2() const override;
    uint32 getBackingWidth() const override;
    uint32 getBackingHeight() const override;
    uint32 getDefaultFramebuffer() const override;
    bool resize(uint32& framebufferStatus, std::string& error) override;
    void present() override;
    std::vector<uint8> readPixels() override;
    /*! Drawn by the presenter over the frame in the window, never into the default framebuffer. */
    void setOverlays(const std::vector<Overlay>& overlays) override;
    unsigned long getX11Window() const override;

    /*! "GLX" or "EGL": the interface through which the window's contexts were made, and its frames are shown. */
    const char* getGLInterfaceName() const;
    /*!
     Why the window does not show its frames through the GL interface it was
     to take (SDLLibrary): an unknown choice, or GLX missing. Empty when it
     does.
    */
    const std::string& getGLProblem() const;

private:
    explicit WindowGLSurface(const SDLFunctions& sdl);

    // Opens the window with contexts of the major version; false with the reason in error.
    bool open(const std::string& title, uint32 width, uint32 height, int majorVersion, std::string& error);
    void close();
    // In the presenter's context: the overlays' textures made anew when they changed, then drawn.
    void drawOverlays(uint32 width, uint32 height);
    void deleteOverlayTextures();

    const SDLFunctions& sdl;
    void* window;    // SDL_Window
    void* context;   // the system's SDL_GLContext
    void* presenter; // the presenting SDL_GLContext, sharing the system's objects
    bool openGLES2;
    bool madeThroughEGL = false;
    std::string glProblem;
    GLFramebuffer framebuffer;
    std::unique_ptr<GLTextureQuad> quad; // lives in the presenter's context
    uint32 presentedWidth;               // the window's drawable size at the last present
    uint32 presentedHeight;
    std::vector<Overlay> overlays;
    std::vector<uint32> overlayTextures; // the presenter's, one for each overlay once drawn
    bool overlaysChanged = false;
    std::vector<bool> overlaysToUpload; // for each overlay, whether its picture is new since its texture was made
};

} // namespace platform

#endif
