#include "platform/GameControllerRumble.h"

#include <mutex>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <string>

#include "platform/SDLLibrary.h"

namespace platform {

namespace {

class Controllers {
public:
    Controllers() : started(false), startFailed(false), controller(nullptr) {}

    ~Controllers() {
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        }
    }

    // The first connected controller that can rumble, or null.
    SDL_GameController* find() {
        if (!start()) {
            return nullptr;
        }
        // Takes in the controllers connected or removed since the last look.
        SDL_GameControllerUpdate();
        if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        for (int index = 0; controller == nullptr && index < SDL_NumJoysticks(); ++index) {
            if (!SDL_IsGameController(index)) {
                continue;
            }
            SDL_GameController* candidate = SDL_GameControllerOpen(index);
            if (candidate != nullptr && SDL_GameControllerHasRumble(candidate)) {
                controller = candidate;
            } else if (candidate != nullptr) {
                SDL_GameControllerClose(candidate);
            }
        }
        return controller;
    }

    std::mutex mutex;

private:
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
    return controller != nullptr && SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, milliseconds) == 0;
}

} // namespace platform
