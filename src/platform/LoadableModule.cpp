/*
 * Opens shared libraries through dlopen and finds their symbols with dlsym. Each lookup in
 * findEntryPoint passes through load, which leaves either the handle or a failure message in the
 * object for later calls to answer from.
 */
#include "platform/LoadableModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace platform {

namespace {

// The loader's reason, without the file's path that it usually starts with: the messages name the file first.
std::string lastLoaderError(const std::string& path) {
    // dlerror clears the message it returns, so it is called once and its text copied at once.
    const char* text = dlerror();
    const std::string reason = text != nullptr ? text : "unknown reason";
    const std::string prefix = path + ": ";
    return reason.compare(0, prefix.size(), prefix) == 0 ? reason.substr(prefix.size()) : reason;
}

} // namespace

std::string LoadableModule::pathBesideProgram(const std::string& fileName) {
    char program[PATH_MAX];
    // readlink writes no terminating null, so the path is built from the returned length; on
    // failure the folder stays ".".
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string folder = ".";
    if (length > 0) {
        const std::string path(program, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        // A program at "/tool" gives an empty folder, so the result starts "/../lib" without a
        // doubled slash.
        folder = slash == std::string::npos ? "." : slash == 0 ? "" : path.substr(0, slash);
    }
    return folder + "/../lib/pevrixjs/" + fileName;
}

LoadableModule LoadableModule::systemLibrary(const std::string& fileName) {
    // The class cannot be copied, so this return relies on C++17 building the object directly in
    // the caller.
    return LoadableModule(fileName, "library");
}

LoadableModule::LoadableModule(const std::string& path) : LoadableModule(path, "module") {
}

LoadableModule::LoadableModule(const std::string& path, const char* kind)
    : path(path), kind(kind), handle(nullptr), tried(false) {
}

bool LoadableModule::load(std::string& error) {
    if (!tried) {
        tried = true;
        // Local: the module's symbols (and those of what it links) stay out of the program's and other modules' way.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            loadError = std::string("Could not load the ") + kind + " " + path + ": " + lastLoaderError(path);
        }
    }
    // After a successful load loadError is empty, so this also clears old text in error.
    error = loadError;
    return handle != nullptr;
}

bool LoadableModule::findEntryPoint(const std::string& symbol, void*& address, std::string& error) {
    address = nullptr;
    if (!load(error)) {
        return false;
    }
    // Discards any earlier message, so that the reason reported below belongs to this dlsym.
    dlerror();
    address = dlsym(handle, symbol.c_str());
    if (address == nullptr) {
        error =
            std::string("The ") + kind + " " + path + " has no entry point " + symbol + ": " + lastLoaderError(path);
        return false;
    }
    return true;
}

const std::string& LoadableModule::getPath() const {
    return path;
}

} // namespace platform
