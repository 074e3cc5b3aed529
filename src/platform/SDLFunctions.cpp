#include "platform/SDLFunctions.h"

#include "platform/LoadableModule.h"

namespace platform {

const char* const SDLFunctions::LIBRARY_FILE = "libSDL2-2.0.so.0";

const SDLFunctions* SDLFunctions::get(std::string& error) {
    // Never destroyed: a controller that a static object holds is closed at the process's end, after the statics
    // made later than the table are gone.
    return LoadableModule::processTable<SDLFunctions>(error);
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
