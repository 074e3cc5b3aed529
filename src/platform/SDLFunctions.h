#ifndef PLATFORM_SDLFUNCTIONS_H
#define PLATFORM_SDLFUNCTIONS_H

#include <SDL.h>

#include <memory>
#include <string>

// SDL_syswm.h would bring the window systems' own headers, and their macros, into every file that includes this one:
// its one function the program calls is declared here as SDL declares it (SDLNativeWindow includes the header).
struct SDL_SysWMinfo;
extern "C" DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace platform {

class LoadableModule;

// Every SDL function the program calls, named without its SDL_ prefix. The table's members and its loading both
// come from this one list, so a member cannot be filled from another function's symbol.
#define PEVRIXJS_SDL_FUNCTIONS(FUNCTION)                                                                               \
    FUNCTION(CreateWindow)                                                                                             \
    FUNCTION(DestroyWindow)                                                                                            \
    FUNCTION(DisableScreenSaver)                                                                                       \
    FUNCTION(EnableScreenSaver)                                                                                        \
    FUNCTION(GameControllerClose)                                                                                      \
    FUNCTION(GameControllerGetAttached)                                                                                \
    FUNCTION(GameControllerHasRumble)                                                                                  \
    FUNCTION(GameControllerOpen)                                                                                       \
    FUNCTION(GameControllerRumble)                                                                                     \
    FUNCTION(GameControllerUpdate)                                                                                     \
    FUNCTION(GetCurrentVideoDriver)                                                                                    \
    FUNCTION(GetError)                                                                                                 \
    FUNCTION(GetMouseFocus)                                                                                            \
    FUNCTION(GetWindowFromID)                                                                                          \
    FUNCTION(GetWindowSize)                                                                                            \
    FUNCTION(GetWindowWMInfo)                                                                                          \
    FUNCTION(GL_CreateContext)                                                                                         \
    FUNCTION(GL_DeleteContext)                                                                                         \
    FUNCTION(GL_GetCurrentContext)                                                                                     \
    FUNCTION(GL_GetDrawableSize)                                                                                       \
    FUNCTION(GL_GetProcAddress)                                                                                        \
    FUNCTION(GL_LoadLibrary)                                                                                           \
    FUNCTION(GL_MakeCurrent)                                                                                           \
    FUNCTION(GL_ResetAttributes)                                                                                       \
    FUNCTION(GL_SetAttribute)                                                                                          \
    FUNCTION(GL_SetSwapInterval)                                                                                       \
    FUNCTION(GL_SwapWindow)                                                                                            \
    FUNCTION(GL_UnloadLibrary)                                                                                         \
    FUNCTION(getenv)                                                                                                   \
    FUNCTION(InitSubSystem)                                                                                            \
    FUNCTION(IsGameController)                                                                                         \
    FUNCTION(NumJoysticks)                                                                                             \
    FUNCTION(PollEvent)                                                                                                \
    FUNCTION(QuitSubSystem)                                                                                            \
    FUNCTION(SetHint)

/*!
 @class SDLFunctions
 SDL's functions, reached through pointers found in the library when a run
 first needs SDL (a window, window events, game controllers):
 SDL and the window system, sound and input libraries it links are not
 loaded by runs that use none of these. Each member has the type of the SDL
 function it names (sdl.CreateWindow is SDL_CreateWindow), so calls are
 checked as if they were made directly.

 A table is complete or not made at all: no member is ever null.
*/
class SDLFunctions {
public:
    /*! The run-time name of the library the process's table comes from. */
    static const char* const LIBRARY_FILE;

    /*!
     The process's table, from LIBRARY_FILE, loaded by the first call. Null,
     with the reason in error (naming the library, and the function it
     lacks, with what the loader said), when SDL cannot be loaded or lacks a
     function; every later call answers the same without another try. The
     table lives as long as the process (code that runs at its end may still
     call SDL). Any thread.
    */
    static const SDLFunctions* get(std::string& error);

    /*! The table of library's SDL functions; null, with the reason in error, when one cannot be found. */
    static std::unique_ptr<SDLFunctions> load(LoadableModule& library, std::string& error);

#define PEVRIXJS_SDL_FUNCTION_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    PEVRIXJS_SDL_FUNCTIONS(PEVRIXJS_SDL_FUNCTION_MEMBER)
#undef PEVRIXJS_SDL_FUNCTION_MEMBER

private:
    SDLFunctions() = default;
};

} // namespace platform

#endif
