#include "platform/AlsaErrors.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>

namespace platform {

namespace {

// ALSA's own types (snd_lib_error_handler_t and its setter), so that the program neither links ALSA nor needs its
// headers: the sound library loads ALSA by itself, where the machine has it.
typedef void (*ErrorHandler)(const char* file, int line, const char* function, int error, const char* format, ...);
typedef int (*SetErrorHandler)(ErrorHandler handler);
typedef const char* (*DescribeError)(int error);

const char* const LIBRARY_FILE = "libasound.so.2";

std::atomic<AlsaErrors::LineSink> lineSink(nullptr);
DescribeError describeError = nullptr; // set before the handler, never changed after

void forwardError(const char* file, int line, const char* function, int error, const char* format, ...) {
    const AlsaErrors::LineSink sink = lineSink.load();
    if (sink == nullptr) {
        return;
    }
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    char text[1024];
    if (error != 0 && describeError != nullptr) {
        std::snprintf(text, sizeof text, "%s:%d:(%s) %s: %s", file, line, function, what, describeError(error));
    } else {
        std::snprintf(text, sizeof text, "%s:%d:(%s) %s", file, line, function, what);
    }
    sink(text);
}

bool installHandler() {
    // Kept loaded for the process: ALSA holds the handler from now on.
    void* library = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    describeError = reinterpret_cast<DescribeError>(dlsym(library, "snd_strerror"));
    return setHandler != nullptr && setHandler(forwardError) == 0;
}

} // namespace

void AlsaErrors::sendTo(LineSink sink) {
    lineSink.store(sink);
    static const bool installed = installHandler();
    (void)installed;
}

} // namespace platform
