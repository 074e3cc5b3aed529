#include "platform/GtkWebPage.h"

#include <cstdlib>

#include "platform/LoadableModule.h"

namespace platform {

namespace {

// The module's toolkit once it started; null before, and for good when the module or a display was missing.
GtkWebPageToolkit* toolkit = nullptr;
bool toolkitTried = false;
std::string toolkitError;

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

GtkWebPageToolkit* loadToolkit(std::string& error) {
    static LoadableModule module(LoadableModule::pathBesideProgram(GTK_WEB_PAGE_MODULE_FILE));
    void* entry = nullptr;
    if (!module.findEntryPoint(GTK_WEB_PAGE_MODULE_ENTRY, entry, error)) {
        return nullptr;
    }
    return reinterpret_cast<GtkWebPageToolkitEntry>(entry)();
}

} // namespace

bool GtkWebPage::startToolkit(std::string& error) {
    if (!toolkitTried) {
        toolkitTried = true;
        // GTK could not open a display anyway, and mapping WebKit's libraries alone costs a run much of its start.
        if (hasDisplay()) {
            GtkWebPageToolkit* loaded = loadToolkit(toolkitError);
            if (loaded != nullptr && loaded->start()) {
                toolkit = loaded;
            }
        }
    }
    error = toolkitError;
    return toolkit != nullptr;
}

bool GtkWebPage::isToolkitStarted() {
    return toolkit != nullptr;
}

GtkWebPage::GtkWebPage(MainLoop& loop, Delegate& delegate)
    : page(toolkit->makePage([&loop](const std::function<void()>& task) { return loop.post(task); }, delegate)) {
}

GtkWebPage::~GtkWebPage() = default;

void GtkWebPage::load(const std::string& url) {
    page->load(url);
}

std::string GtkWebPage::getURL() const {
    return page->getURL();
}

std::string GtkWebPage::evaluate(const std::string& script) {
    return page->evaluate(script);
}

void GtkWebPage::setFrame(float32 x, float32 y, float32 width, float32 height) {
    page->setFrame(x, y, width, height);
}

void GtkWebPage::setVisible(bool visible) {
    page->setVisible(visible);
}

void GtkWebPage::close() {
    page->close();
}

bool GtkWebPage::isVisible() const {
    return page->isVisible();
}

void GtkWebPage::getFrame(float32& x, float32& y, float32& width, float32& height) const {
    page->getFrame(x, y, width, height);
}

bool GtkWebPage::copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const {
    return page->copyPixels(pixels, width, height);
}

bool GtkWebPage::takeShownPictures(std::vector<GLSurface::Overlay>& pictures) {
    return toolkit != nullptr && toolkit->takeShownPictures(pictures);
}

} // namespace platform
