// Preloaded into a program under test (LD_PRELOAD): as the program starts its first thread, writes what the
// environment then holds for the variable PEVRIXJS_WATCHED_VARIABLE names ("unset" for nothing) into a new file
// at PEVRIXJS_FIRST_THREAD_RECORD. Every thread of the program starts with that environment, and any of them may
// read it while it is changed later. The file is made only once: a program the run starts, which inherits the
// preload, cannot replace the program's record.

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void recordTheWatchedVariable() {
    const char* const record = std::getenv("PEVRIXJS_FIRST_THREAD_RECORD");
    const char* const name = std::getenv("PEVRIXJS_WATCHED_VARIABLE");
    if (record == nullptr || name == nullptr) {
        return;
    }
    std::FILE* const file = std::fopen(record, "wx");
    if (file == nullptr) {
        return;
    }
    const char* const value = std::getenv(name);
    std::fputs(value != nullptr ? value : "unset", file);
    std::fclose(file);
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    static std::atomic<bool> started(false);
    if (!started.exchange(true)) {
        recordTheWatchedVariable();
    }
    return create(thread, attributes, start, argument);
}
