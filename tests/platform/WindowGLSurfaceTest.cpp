/*
 * Opens a real window for each pairing of GL interface and OpenGL ES version, draws into the
 * surface's default framebuffer, and checks the result at both ends: the pixels the X server holds
 * for the window, and those readPixels returns. The order is draw, present, then read the window,
 * since the window shows a frame after present has run. Other cases cover GL state around present,
 * overlays, foreign EGL contexts, resizing and finger events, the last two driven through a main
 * loop. The closing test works without a display and uses SDL's off-screen driver.
 */
#include <gtest/gtest.h>

#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CurrentGLContextKeeper.h"
#include "platform/MainLoop.h"
#include "platform/WindowEvents.h"
#include "platform/WindowGLSurface.h"

using platform::WindowGLSurface;

namespace {

// The product is 10,000,000,000, too large for 32 bits, so it is computed in 64.
const int64 guard = 10LL * 1000000000LL; // against a hang only

GLint integer(GLenum name) {
    // On an error glGetIntegerv leaves the variable untouched, so a failed query yields -1 and
    // can't pass for a binding of 0.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// What the window shows, read from the X server: the pixel at x, y (from the top) as 0xRRGGBB.
class WindowContents {
public:
    // Takes one snapshot; a later present doesn't change it, so the tests make a new object after
    // each present they check. On failure image stays null, and isRead must be asked before the
    // size or a pixel is.
    explicit WindowContents(SDL_Window* window) : image(nullptr) {
        SDL_SysWMinfo info;
        // SDL compares this version with its own to know the layout of the structure, so it must
        // be filled in before the call.
        SDL_VERSION(&info.version);
        // The x11 member of info holds valid handles just for the X11 driver; under another one it
        // would be read as something else.
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // Waits until the server has handled the requests already sent on this connection, so
        // their effect is in the image.
        XSync(info.info.x11.display, False);
        // ZPixmap keeps the bits of a pixel together, and AllPlanes leaves none out. The image is
        // a copy in client memory that this object owns.
        image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
    }
    ~WindowContents() {
        if (image != nullptr) {
            XDestroyImage(image);
        }
    }
    bool isRead() const { return image != nullptr; }
    int width() const { return image->width; }
    int height() const { return image->height; }
    // A 32-bit pixel may have an alpha or padding byte on top, which the mask drops: 0xFF0000FF
    // becomes 0x0000FF. Row 0 is the top one, the reverse of GL's own order.
    unsigned long pixel(int x, int y) const { return XGetPixel(image, x, y) & 0xFFFFFF; }

private:
    XImage* image;
};

// The window's OpenGL ES version, the GL interface chosen for it (PEVRIXJS_WINDOW_GL; null: none), and the one it
// takes.
struct WindowKind {
    bool openGLES1;
    const char* chosen;
    const char* taken;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowKind. Without it a failing case would be described by its raw bytes, pointers included.
void PrintTo(const WindowKind& kind, std::ostream* out) {
    *out << (kind.openGLES1 ? "OpenGL ES 1.1" : "OpenGL ES 2.0") << " through " << kind.taken;
}

// Each case runs with an OpenGL ES 2.0 context through GLX, which is taken unless another is chosen, and through EGL,
// and with 1.1 forced, which only EGL makes, in a window on the X server that DISPLAY names (CTest runs these under
// Xvfb when it is installed). One process opens them all in turn, each library loaded when the last closed.
class WindowGLSurfaceTest : public ::testing::TestWithParam<WindowKind> {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the tests use surface
    // and window without checking them for null.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no X server: DISPLAY is not set";
        }
        if (GetParam().chosen != nullptr) {
            setenv("PEVRIXJS_WINDOW_GL", GetParam().chosen, 1);
        }
        std::string error;
        surface = WindowGLSurface::create("window test", 160, 120, GetParam().openGLES1, error);
        // Comes before the assertion, which returns on failure: left set, the choice would carry
        // over to the next case in this process.
        unsetenv("PEVRIXJS_WINDOW_GL");
        ASSERT_TRUE(surface) << error;
        EXPECT_STREQ(GetParam().taken, surface->getGLInterfaceName());
        EXPECT_EQ("", surface->getGLProblem());
        // Asks SDL for the window of the current context, which relies on create having left its
        // context current on this thread.
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(nullptr, window);
    }

    // The whole framebuffer one colour but for a rectangle of another: 20 by 10 pixels at (30, 40) from the
    // window's top left.
    void draw(GLfloat red, GLfloat green, GLfloat blue) {
        // Taken from the surface rather than fixed at 120, so that the rectangle keeps its
        // distance from the top after a resize.
        const GLint height = static_cast<GLint>(surface->getBackingHeight());
        glClearColor(red, green, blue, 1.0f);
        // glClear ignores the viewport but obeys the scissor, so the scissor test must be off here
        // to fill the whole framebuffer.
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom. With a height of 120 the box starts at 70 and covers
        // rows 70 to 79, which are rows 49 to 40 from the top.
        glScissor(30, height - 50, 20, 10);
        glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, it would confine the next call's first clear to the small rectangle.
        glDisable(GL_SCISSOR_TEST);
    }

    // GoogleTest builds a new fixture for each test, so this surface goes away with its test,
    // before the next one opens its own.
    std::unique_ptr<WindowGLSurface> surface;
    SDL_Window* window = nullptr;
};

TEST_P(WindowGLSurfaceTest, PresentShowsTheDefaultFramebufferInTheWindow) {
    EXPECT_EQ(!GetParam().openGLES1, surface->isOpenGLES2());
    EXPECT_EQ(160u, surface->getBackingWidth());
    EXPECT_EQ(120u, surface->getBackingHeight());
    EXPECT_EQ(1.0f, surface->getContentScaleFactor());
    // The surface's default framebuffer is a framebuffer object with a name of its own, not GL's
    // framebuffer 0, and it is bound from the start.
    ASSERT_NE(0u, surface->getDefaultFramebuffer());
    EXPECT_EQ(static_cast<GLint>(surface->getDefaultFramebuffer()), integer(GL_FRAMEBUFFER_BINDING));
    // Frames one after another, as the frame driver presents them; the last one counts.
    const GLfloat blues[] = {0.0f, 0.5f, 1.0f};
    // The three frames are black, half blue and full blue. A window that lagged by a frame would
    // show one of the first two.
    for (GLfloat blue : blues) {
        draw(0.0f, 0.0f, blue);
        surface->present();
    }
    const WindowContents contents(window);
    ASSERT_TRUE(contents.isRead()) << SDL_GetCurrentVideoDriver() << " " << SDL_GetError();
    ASSERT_EQ(160, contents.width());
    ASSERT_EQ(120, contents.height());
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Both ranges are half open: columns 30 to 49, rows 40 to 49. A picture shown upside
            // down would have the rectangle in rows 70 to 79 and fail.
            const bool inside = x >= 30 && x < 50 && y >= 40 && y < 50;
            ASSERT_EQ(inside ? 0xFFFF00u : 0x0000FFu, contents.pixel(x, y)) << "at " << x << ", " << y;
        }
    }
    // Rows come top first, four bytes a pixel in the order red, green, blue, alpha. Pixel (30, 40)
    // thus starts at byte (40 * 160 + 30) * 4 = 25720.
    const std::vector<uint8> pixels = surface->readPixels();
    ASSERT_EQ(160u * 120u * 4u, pixels.size());
    EXPECT_EQ((std::vector<uint8>{255, 255, 0, 255}),
              std::vector<uint8>(&pixels[(40 * 160 + 30) * 4], &pixels[(40 * 160 + 31) * 4]));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// What runs under a keeper (WebKit, GTK) may make EGL contexts of its own current, whichever interface the window's
// context came from, and leave them so: the window's context is current again after it, and draws and shows.
TEST_P(WindowGLSurfaceTest, OthersContextsMayBeMadeCurrentUnderAKeeperAndTheWindowsComesBackAfter) {
    draw(0.0f, 1.0f, 0.0f);
    // The surfaceless platform needs no window, so this display stands apart from the one the
    // surface may be using.
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_NE(EGL_NO_DISPLAY, display);
    ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
    ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext others = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    ASSERT_NE(EGL_NO_CONTEXT, others);
    {
        // The keeper's scope is what counts: it notes the current context when made and brings it
        // back at the closing brace.
        const platform::CurrentGLContextKeeper keeper;
        EXPECT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, others)) << std::hex << eglGetError();
        EXPECT_EQ(others, eglGetCurrentContext());
        {
            // Nested, as GLib's dispatch runs a page's calls.
            const platform::CurrentGLContextKeeper inner;
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        // The inner keeper brings back what it found, the foreign context, and not the window's;
        // that one is left to the outer keeper.
        EXPECT_EQ(others, eglGetCurrentContext());
    }
    // Stated as an inequality because it must hold for both interfaces: with GLX the window's
    // context isn't one EGL knows.
    EXPECT_NE(others, eglGetCurrentContext());
    // Presents the frame drawn before the contexts were switched, so its contents must have
    // survived as well.
    surface->present();
    const WindowContents contents(window);
    ASSERT_TRUE(contents.isRead());
    EXPECT_EQ(0x00FF00u, contents.pixel(5, 5));
    EXPECT_EQ(0xFFFF00u, contents.pixel(35, 45));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    EXPECT_TRUE(eglDestroyContext(display, others));
}

TEST_P(WindowGLSurfaceTest, PresentLeavesTheContextsStateAsItFoundIt) {
    // The state set from here on differs from GL's defaults, so a present that merely reset things
    // to the defaults would be caught.
    const bool openGLES2 = surface->isOpenGLES2();
    GLuint textures[2];
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    // Unit 1 ends up active with a different texture from unit 0, so a lost active unit and a lost
    // binding on either unit can be told apart.
    glActiveTexture(GL_TEXTURE1);
    glViewport(3, 4, 50, 60);
    glEnable(GL_SCISSOR_TEST);
    glScissor(5, 6, 7, 8);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    static const GLfloat vertices[] = {0.0f, 0.0f, 1.0f, 1.0f};
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    if (openGLES2) {
        glEnableVertexAttribArray(0);
        // With a buffer bound the null pointer means offset 0 into it. The stride of 8 bytes is
        // two floats, given outright so that it can be told from the default 0.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    } else {
        // In OpenGL ES 1.1 this switch belongs to the active texture unit, here unit 1.
        glEnable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glOrthof(0.0f, 2.0f, 0.0f, 2.0f, -1.0f, 1.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 8, nullptr);
    }

    surface->present();
    // The second call starts from what the first left, so a change that builds up from frame to
    // frame shows too.
    surface->present();

    EXPECT_EQ(static_cast<GLint>(surface->getDefaultFramebuffer()), integer(GL_FRAMEBUFFER_BINDING));
    EXPECT_EQ(GL_TEXTURE1, integer(GL_ACTIVE_TEXTURE));
    EXPECT_EQ(static_cast<GLint>(textures[1]), integer(GL_TEXTURE_BINDING_2D));
    if (!openGLES2) {
        // Must be asked before unit 0 is made active below, where texturing was not enabled.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)); // of the active unit
    }
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLint>(textures[0]), integer(GL_TEXTURE_BINDING_2D));
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ((std::vector<GLint>{3, 4, 50, 60}), std::vector<GLint>(box, box + 4));
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ((std::vector<GLint>{5, 6, 7, 8}), std::vector<GLint>(box, box + 4));
    for (GLenum capability : {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST}) {
        EXPECT_TRUE(glIsEnabled(capability)) << std::hex << capability;
    }
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ((std::vector<GLboolean>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}), std::vector<GLboolean>(mask, mask + 4));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(0.75f, clear[2]);
    EXPECT_EQ(static_cast<GLint>(buffer), integer(GL_ARRAY_BUFFER_BINDING));
    if (openGLES2) {
        GLint enabled = 0;
        GLint stride = 0;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        EXPECT_EQ(GL_TRUE, enabled);
        EXPECT_EQ(8, stride);
    } else {
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_EQ(GL_PROJECTION, integer(GL_MATRIX_MODE));
        EXPECT_EQ(8, integer(GL_VERTEX_ARRAY_STRIDE));
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // From glOrthof(0, 2, 0, 2, -1, 1): element 0 is 2 / (2 - 0) = 1 and element 12 is -(2 +
        // 0) / (2 - 0) = -1. The identity also has 1 in element 0, but 0 in element 12.
        EXPECT_EQ(1.0f, projection[0]);
        EXPECT_EQ(-1.0f, projection[12]);
    }
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_P(WindowGLSurfaceTest, OverlaysLieOverTheFrameInTheWindowOnlyUntilReplaced) {
    // A picture of two rows, red over green, at (5, 6) from the top left, and one partly outside the window.
    platform::GLSurface::Overlay twoRows;
    twoRows.width = 3;
    twoRows.height = 2;
    twoRows.x = 5;
    twoRows.y = 6;
    twoRows.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    platform::GLSurface::Overlay clipped;
    clipped.width = 4;
    clipped.height = 1;
    // Four columns from 158 would reach 161; the window ends at 159, so two of them are visible.
    clipped.x = 158;
    clipped.y = 119;
    clipped.pixels = std::vector<uint8>(16, 255);
    platform::GLSurface::Overlay broken; // fewer pixels than its size: shown as nothing
    broken.width = 10;
    broken.height = 10;
    broken.pixels = std::vector<uint8>(4, 255);
    surface->setOverlays({twoRows, clipped, broken});
    draw(0.0f, 0.0f, 1.0f);
    surface->present();
    {
        const WindowContents contents(window);
        ASSERT_TRUE(contents.isRead());
        // The points lie just inside and just outside the pictures' edges. The first picture
        // covers columns 5 to 7 and rows 6 and 7, so (7, 7) is green while (8, 7) and (5, 8) show
        // the frame.
        const struct {
            int x, y;
            unsigned long colour;
        } expected[] = {{5, 6, 0xFF0000u},   {7, 6, 0xFF0000u},  {5, 7, 0x00FF00u}, {7, 7, 0x00FF00u},
                        {4, 6, 0x0000FFu},   {8, 7, 0x0000FFu},  {5, 5, 0x0000FFu}, {5, 8, 0x0000FFu},
                        {158, 119, 0xFFFFFFu}, {159, 119, 0xFFFFFFu}, {157, 119, 0x0000FFu}, {0, 0, 0x0000FFu},
                        {30, 40, 0xFFFF00u}};
        for (const auto& point : expected) {
            EXPECT_EQ(point.colour, contents.pixel(point.x, point.y)) << "at " << point.x << ", " << point.y;
        }
    }
    // The frame itself never holds them.
    const std::vector<uint8> pixels = surface->readPixels();
    // Pixel (5, 6) is red in the window but still blue here: overlays are laid on at present, not
    // drawn into the default framebuffer.
    EXPECT_EQ((std::vector<uint8>{0, 0, 255, 255}),
              std::vector<uint8>(&pixels[(6 * 160 + 5) * 4], &pixels[(6 * 160 + 6) * 4]));

    // The same picture moved, and the one after it replaced (given twice before the next present): each shows
    // what it holds now, where it lies now.
    twoRows.x = 20;
    clipped.pixels = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    surface->setOverlays({twoRows, clipped, broken});
    surface->setOverlays({twoRows, clipped, broken});
    // Nothing is drawn again. The frame is still in the framebuffer, so the place the picture has
    // left turns blue once more.
    surface->present();
    {
        const WindowContents contents(window);
        ASSERT_TRUE(contents.isRead());
        EXPECT_EQ(0x0000FFu, contents.pixel(5, 6));
        EXPECT_EQ(0xFF0000u, contents.pixel(20, 6));
        EXPECT_EQ(0x00FF00u, contents.pixel(22, 7));
        EXPECT_EQ(0xFF00FFu, contents.pixel(159, 119));
    }

    surface->setOverlays({});
    surface->present();
    const WindowContents contents(window);
    ASSERT_TRUE(contents.isRead());
    EXPECT_EQ(0x0000FFu, contents.pixel(5, 6));
    EXPECT_EQ(0x0000FFu, contents.pixel(159, 119));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// A picture lies over the frame with its alpha (not premultiplied): what it leaves translucent shows the frame
// blended, what it leaves empty shows the frame unchanged.
TEST_P(WindowGLSurfaceTest, OverlaysLetTheFrameShowThroughWhatTheyLeaveTranslucentOrEmpty) {
    platform::GLSurface::Overlay page;
    page.width = 2;
    page.height = 1;
    page.x = 5;
    page.y = 6;
    // The empty pixel is white on purpose: if its alpha were ignored, or its colour taken as
    // premultiplied, it would show up white over the blue.
    page.pixels = {255, 0, 0, 153, 255, 255, 255, 0}; // red at 0.6, then nothing
    surface->setOverlays({page});
    draw(0.0f, 0.0f, 1.0f);
    surface->present();
    const WindowContents contents(window);
    ASSERT_TRUE(contents.isRead());
    const unsigned long blended = contents.pixel(5, 6);
    // 153 / 255 is 0.6, so red is 0.6 * 255 = 153 and the frame's blue keeps 0.4 * 255 = 102. The
    // margin of 3 allows for rounding.
    EXPECT_NEAR(153, int((blended >> 16) & 0xFF), 3);
    EXPECT_EQ(0, int((blended >> 8) & 0xFF));
    EXPECT_NEAR(102, int(blended & 0xFF), 3);
    EXPECT_EQ(0x0000FFu, contents.pixel(6, 6));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_P(WindowGLSurfaceTest, TheDefaultFramebufferFollowsTheWindowsSizeAndKeepsItsName) {
    platform::MainLoop loop;
    int resizes = 0;
    platform::WindowEvents::Callbacks callbacks;
    // Captures the counter by reference; it is declared before events and so outlives it.
    callbacks.resized = [&] { ++resizes; };
    platform::WindowEvents events(loop, callbacks);
    const uint32 name = surface->getDefaultFramebuffer();

    SDL_SetWindowSize(window, 200, 150);
    // The new size is reported as an event, so the loop has to run until the callback has counted
    // it before the surface is resized.
    ASSERT_TRUE(loop.runUntil([&] { return resizes > 0; }, guard));
    uint32 status = 0;
    std::string error;
    EXPECT_TRUE(surface->resize(status, error)) << error;
    EXPECT_EQ(static_cast<uint32>(GL_FRAMEBUFFER_COMPLETE), status);
    EXPECT_EQ(200u, surface->getBackingWidth());
    EXPECT_EQ(150u, surface->getBackingHeight());
    // Code that has stored the framebuffer's name can go on using it after a resize.
    EXPECT_EQ(name, surface->getDefaultFramebuffer());
    EXPECT_EQ(static_cast<GLint>(name), integer(GL_FRAMEBUFFER_BINDING));
    // An unchanged size is no change.
    EXPECT_TRUE(surface->resize(status, error)) << error;

    glViewport(0, 0, 200, 150);
    draw(0.0f, 1.0f, 0.0f);
    surface->present();
    const WindowContents contents(window);
    ASSERT_TRUE(contents.isRead());
    ASSERT_EQ(200, contents.width());
    // This corner lies outside the old 160 by 120, so it proves that the added area is drawn and
    // shown.
    EXPECT_EQ(0x00FF00u, contents.pixel(199, 149));
    EXPECT_EQ(0xFFFF00u, contents.pixel(30, 40));
    EXPECT_EQ(static_cast<size_t>(200 * 150 * 4), surface->readPixels().size());
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// A finger's position comes as a fraction of its window, and leaves as the window's points.
TEST_P(WindowGLSurfaceTest, AFingerIsAPointerAtItsPlaceInTheWindow) {
    platform::MainLoop loop;
    std::vector<platform::WindowEvents::Pointer> pointers;
    platform::WindowEvents::Callbacks callbacks;
    callbacks.pointer = [&](const platform::WindowEvents::Pointer& pointer) { pointers.push_back(pointer); };
    platform::WindowEvents events(loop, callbacks);
    // Opening the window leaves events of its own. Pumping first brings the waiting ones into the
    // queue, since a flush removes just what is already there.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
        SDL_Event event;
        // Clears the fields not set below, which would otherwise hold leftover stack contents.
        SDL_zero(event);
        event.type = type;
        event.tfinger.touchId = 3;
        event.tfinger.fingerId = 9;
        event.tfinger.x = 0.25f;
        event.tfinger.y = type == SDL_FINGERUP ? 1.0f : 0.5f;
        event.tfinger.windowID = SDL_GetWindowID(window);
        // SDL copies the event into its queue, so the local one may go. The result is 1 when
        // queued, 0 when filtered out and negative on an error.
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }
    ASSERT_TRUE(loop.runUntil([&] { return pointers.size() == 3; }, guard));
    const platform::WindowEvents::Pointer::Phase phases[] = {platform::WindowEvents::Pointer::DOWN,
                                                             platform::WindowEvents::Pointer::MOVE,
                                                             platform::WindowEvents::Pointer::UP};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(phases[i], pointers[i].phase);
        EXPECT_EQ(3, pointers[i].device);
        EXPECT_EQ(9, pointers[i].id);
        // A quarter of the width, 0.25 * 160. The heights below are 0.5 * 120 = 60, and 1.0 * 120
        // = 120 for the finger lifted at the very bottom edge.
        EXPECT_FLOAT_EQ(40.0f, pointers[i].x);
    }
    EXPECT_FLOAT_EQ(60.0f, pointers[1].y);
    EXPECT_FLOAT_EQ(120.0f, pointers[2].y);
}

INSTANTIATE_TEST_SUITE_P(Apis, WindowGLSurfaceTest,
                         ::testing::Values(WindowKind{false, nullptr, "GLX"}, WindowKind{false, "egl", "EGL"},
                                           WindowKind{true, nullptr, "EGL"}, WindowKind{false, "glx", "GLX"}),
                         [](const ::testing::TestParamInfo<WindowKind>& info) {
                             // Names must be unique within the suite and hold no spaces or
                             // punctuation. The ending "Chosen" keeps the two OpenGL ES 2.0 cases
                             // through GLX apart.
                             return std::string(info.param.openGLES1 ? "OpenGLES1" : "OpenGLES2") + "Through" +
                                    info.param.taken + (info.param.chosen != nullptr ? "Chosen" : "");
                         });

} // namespace

namespace {

TEST(WindowGLSurfaceWithoutDisplayTest, AWindowNobodyCanSeeIsRefusedUnlessThatWasAskedFor) {
    // With one of these set SDL could open a visible window or follow a named driver, and the
    // refusal tested below would not come about.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            GTEST_SKIP() << variable << " is set";
        }
    }
    std::string error;
    EXPECT_FALSE(WindowGLSurface::create("unseen", 32, 32, false, error));
    EXPECT_NE(std::string::npos, error.find("\"offscreen\"")) << error;

    // SDL's own off-screen windows, asked for by name, present through the same second context.
    ASSERT_EQ(0, setenv("SDL_VIDEODRIVER", "offscreen", 1));
    std::unique_ptr<WindowGLSurface> surface = WindowGLSurface::create("unseen", 32, 32, false, error);
    // Unset before the assertion can return, so that later tests in this process don't inherit the
    // driver.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(surface) << error;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Unlike the window's 32 by 32, so a viewport that present set for itself and left behind
    // would be noticed.
    glViewport(1, 2, 3, 4);
    surface->present();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(3, viewport[2]);
    EXPECT_EQ(static_cast<GLint>(surface->getDefaultFramebuffer()), integer(GL_FRAMEBUFFER_BINDING));
    const std::vector<uint8> pixels = surface->readPixels();
    ASSERT_EQ(32u * 32u * 4u, pixels.size());
    // The frame is one colour throughout, so the first pixel stands for the rest whatever the row
    // order.
    EXPECT_EQ((std::vector<uint8>{0, 255, 0, 255}), std::vector<uint8>(pixels.begin(), pixels.begin() + 4));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

} // namespace
