/*
 * Passes the caller's texts to SDL's message box and turns its answer into an index into buttons.
 * The SDL structures point into those strings rather than copy them, so the strings must stay
 * unchanged until the call returns.
 */
#include "platform/NativeMessageBox.h"

#include <SDL.h>

#include "platform/SDLFunctions.h"
#include "platform/SDLLibrary.h"

namespace platform {

bool NativeMessageBox::ask(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, int& pressed, std::string& error) {
    if (!SDLLibrary::startVideo(error)) {
        return false;
    }
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        data[i].flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        // The id is the index itself, so the answer needs no lookup.
        data[i].buttonid = static_cast<int>(i);
        data[i].text = buttons[i].c_str();
    }
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int answer = -1;
    const SDLFunctions& sdl = SDLLibrary::functions();
    if (sdl.ShowMessageBox(&box, &answer) != 0) {
        error = sdl.GetError();
        return false;
    }
    // With two buttons, 0 and 1 pass through; any other id gives -1.
    pressed = answer >= 0 && answer < static_cast<int>(buttons.size()) ? answer : -1;
    return true;
}

} // namespace platform
