/*
 * Keeps at most one rumble-capable controller open and shares it between both public calls. Each
 * call locks the shared object, then has it start SDL if needed, drop a controller that was
 * unplugged and look for another when none is held. The controller found stays open for later
 * calls, until it is detached or the program exits.
 */
#include "platform/GameControllerRumble.h"

#include <mutex>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <string>

#include "platform/SDLFunctions.h"
#include "platform/SDLLibrary.h"

namespace platform {

namespace {

class Controllers {
public:
    Controllers() : started(false), startFailed(false), controller(nullptr) {}

    ~Controllers() {
        if (controller != nullptr) {
            SDLLibrary::functions().GameControllerClose(controller);
        }
    }

    // The first connected controller that can rumble, or null.
    SDL_GameController* find() {
        if (!start()) {
            return nullptr;
        }
        const SDLFunctions& sdl = SDLLibrary::functions();
        // Takes in the controllers connected or removed since the last look.
        sdl.GameControllerUpdate();
        if (controller != nullptr && !sdl.GameControllerGetAttached(controller)) {
            sdl.GameControllerClose(controller);
            controller = nullptr;
        }
        // Skipped while a controller is held, so a newly connected one never replaces it. If index
        // 0 is a plain joystick, 1 cannot rumble and 2 can, then 0 is passed over, 1 is opened and
        // closed again, and 2 is kept.
        for (int index = 0; controller == nullptr && index < sdl.NumJoysticks(); ++index) {
            if (!sdl.IsGameController(index)) {
                continue;
            }
            SDL_GameController* candidate = sdl.GameControllerOpen(index);
            if (candidate != nullptr && sdl.GameControllerHasRumble(candidate)) {
                controller = candidate;
            } else if (candidate != nullptr) {
                sdl.GameControllerClose(candidate);
            }
        }
        return controller;
    }

    // Callers hold this across find and their use of its result, since another find could close
    // that controller.
    std::mutex mutex;

private:
    // A failed start is remembered and not tried again.
    bool start() {
        if (!started && !startFailed) {
            // Only the controllers: no window, no video driver, so this works headless.
            std::string error;
            started = SDLLibrary::startGameControllers(error);
            startFailed = !started;
        }
        return started;
    }

    bool started;
    bool startFailed;
    SDL_GameController* controller;
};

Controllers& controllers() {
    static Controllers instance;
    return instance;
}

} // namespace

bool GameControllerRumble::isAvailable() {
    Controllers& all = controllers();
    std::lock_guard<std::mutex> lock(all.mutex);
    return all.find() != nullptr;
}

bool GameControllerRumble::rumble(uint32 milliseconds) {
    Controllers& all = controllers();
    std::lock_guard<std::mutex> lock(all.mutex);
    SDL_GameController* controller = all.find();
    // SDL answers 0 on success, so a controller that refuses the request gives false too.
    return controller != nullptr &&
           SDLLibrary::functions().GameControllerRumble(controller, 0xFFFF, 0xFFFF, milliseconds) == 0;
}

} // namespace platform
