/*
 * Loads the dialog module at most once and keeps its toolkit, the load error and the owner window
 * in file-level variables, which the dialog wrappers reach through the static getters.
 */
#include "platform/GtkDialogs.h"

#include "platform/CurrentGLContextKeeper.h"
#include "platform/LoadableModule.h"

namespace platform {

namespace {

// The module's toolkit once it started; null before, and for good when the module or a display was missing.
GtkDialogToolkit* toolkit = nullptr;
bool toolkitTried = false;
std::string toolkitError;
unsigned long ownerWindow = 0;

GtkDialogToolkit* loadToolkit(std::string& error) {
    // Static, so the module object outlives this call: the toolkit that the entry point answers is
    // owned by the module.
    static LoadableModule module(LoadableModule::pathBesideProgram(GTK_DIALOG_MODULE_FILE));
    void* entry = nullptr;
    if (!module.findEntryPoint(GTK_DIALOG_MODULE_ENTRY, entry, error)) {
        return nullptr;
    }
    return reinterpret_cast<GtkDialogToolkitEntry>(entry)();
}

} // namespace

bool GtkDialogs::start(std::string& error) {
    if (!toolkitTried) {
        // Set before the attempt, so that a failed one is not repeated; later calls answer from
        // toolkit and toolkitError.
        toolkitTried = true;
        const CurrentGLContextKeeper keeper;
        GtkDialogToolkit* loaded = loadToolkit(toolkitError);
        if (loaded != nullptr && loaded->start()) {
            toolkit = loaded;
        }
    }
    error = toolkitError;
    return toolkit != nullptr;
}

GtkDialogToolkit* GtkDialogs::getToolkit() {
    return toolkit;
}

void GtkDialogs::setOwnerWindow(unsigned long xWindow) {
    ownerWindow = xWindow;
}

unsigned long GtkDialogs::getOwnerWindow() {
    return ownerWindow;
}

} // namespace platform
