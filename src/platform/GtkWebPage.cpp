#include "platform/GtkWebPage.h"

#include <cstdlib>

#include "platform/CurrentGLContextKeeper.h"
#include "platform/LoadableModule.h"
#include "platform/OwnEnvironment.h"

namespace platform {

namespace {

// The module's toolkit once it was prepared; null before, and for good when the module or a display was missing.
GtkWebPageToolkit* toolkit = nullptr;
bool toolkitTried = false;
std::string toolkitError;
// Whether GTK was readied for the first page, and how that went.
bool pagesTried = false;
bool pagesStarted = false;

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
            const CurrentGLContextKeeper keeper;
            GtkWebPageToolkit* loaded = loadToolkit(toolkitError);
            if (loaded != nullptr) {
                loaded->prepare();
                toolkit = loaded;
            }
        }
    }
    error = toolkitError;
    return toolkit != nullptr;
}

void GtkWebPage::drawPagesInSoftware() {
    // WebKit reads it when it makes its first view, whether or not the game makes one.
    OwnEnvironment::setUnlessGiven("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
}

bool GtkWebPage::isToolkitStarted() {
    return toolkit != nullptr;
}

bool GtkWebPage::startPages() {
    if (!pagesTried && toolkit != nullptr) {
        pagesTried = true;
        const CurrentGLContextKeeper keeper;
        pagesStarted = toolkit->start();
    }
    return pagesStarted;
}

GtkWebPage::GtkWebPage(MainLoop& loop, Delegate& delegate) {
    const CurrentGLContextKeeper keeper;
    // What the module posts runs its own code on a later pass of the loop, as a call into it does.
    const auto post = [&loop](const std::function<void()>& task) {
        return loop.post([task]() {
            const CurrentGLContextKeeper keeper;
            task();
        });
    };
    page = toolkit->makePage(post, delegate);
}

GtkWebPage::~GtkWebPage() {
    const CurrentGLContextKeeper keeper;
    page.reset();
}

void GtkWebPage::load(const std::string& url) {
    const CurrentGLContextKeeper keeper;
    page->load(url);
}

void GtkWebPage::setStartScripts(const std::vector<std::string>& scripts) {
    const CurrentGLContextKeeper keeper;
    page->setStartScripts(scripts);
}

std::string GtkWebPage::getURL() const {
    return page->getURL();
}

std::string GtkWebPage::evaluate(const std::string& script) {
    const CurrentGLContextKeeper keeper;
    return page->evaluate(script);
}

void GtkWebPage::evaluateWithoutWaiting(const std::string& script, const Answer& answered) {
    const CurrentGLContextKeeper keeper;
    page->evaluateWithoutWaiting(script, answered);
}

void GtkWebPage::setFrame(float32 x, float32 y, float32 width, float32 height) {
    const CurrentGLContextKeeper keeper;
    page->setFrame(x, y, width, height);
}

void GtkWebPage::setVisible(bool visible) {
    const CurrentGLContextKeeper keeper;
    page->setVisible(visible);
}

void GtkWebPage::pointer(PointerPhase phase, float32 x, float32 y) {
    const CurrentGLContextKeeper keeper;
    page->pointer(phase, x, y);
}

void GtkWebPage::close() {
    const CurrentGLContextKeeper keeper;
    page->close();
}

bool GtkWebPage::isVisible() const {
    return page->isVisible();
}

void GtkWebPage::getFrame(float32& x, float32& y, float32& width, float32& height) const {
    page->getFrame(x, y, width, height);
}

bool GtkWebPage::copyPixels(std::vector<uint8>& pixels, uint32& width, uint32& height) const {
    const CurrentGLContextKeeper keeper;
    return page->copyPixels(pixels, width, height);
}

bool GtkWebPage::takeShownPictures(std::vector<GLSurface::Overlay>& pictures) {
    const CurrentGLContextKeeper keeper;
    return toolkit != nullptr && toolkit->takeShownPictures(pictures);
}

void GtkWebPage::copyShownPictures(std::vector<GLSurface::Overlay>& pictures) {
    pictures.clear();
    if (toolkit != nullptr) {
        const CurrentGLContextKeeper keeper;
        toolkit->copyShownPictures(pictures);
    }
}

} // namespace platform
