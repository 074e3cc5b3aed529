#include "platform/SDLFunctions.h"

#include "platform/LoadableModule.h"

namespace platform {

const char* const SDLFunctions::LIBRARY_FILE = "libSDL2-2.0.so.0";

namespace {

struct LoadedSDL {
    const SDLFunctions* functions = nullptr;
    std::string error;
};

LoadedSDL* loadSDL() {
    LoadedSDL* const loaded = new LoadedSDL;
    LoadableModule library = LoadableModule::systemLibrary(SDLFunctions::LIBRARY_FILE);
    loaded->functions = SDLFunctions::load(library, loaded->error).release();
    return loaded;
}

} // namespace

const SDLFunctions* SDLFunctions::get(std::string& error) {
    // Never destroyed: a controller that a static object holds is closed at the process's end, after the statics
    // made later than it (this one) are gone.
    static const LoadedSDL* const loaded = loadSDL();
    if (loaded->functions == nullptr) {
        error = loaded->error;
    }
    return loaded->functions;
}

std::unique_ptr<SDLFunctions> SDLFunctions::load(LoadableModule& library, std::string& error) {
    std::unique_ptr<SDLFunctions> functions(new SDLFunctions);
#define PEVRIXJS_FIND_SDL_FUNCTION(name)                                                                               \
    if (!library.findFunction("SDL_" #name, functions->name, error)) {                                                 \
        return nullptr;                                                                                                \
    }
    PEVRIXJS_SDL_FUNCTIONS(PEVRIXJS_FIND_SDL_FUNCTION)
#undef PEVRIXJS_FIND_SDL_FUNCTION
    return functions;
}

} // namespace platform
