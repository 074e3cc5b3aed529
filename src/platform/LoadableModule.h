#ifndef PLATFORM_LOADABLEMODULE_H
#define PLATFORM_LOADABLEMODULE_H

#include <string>

namespace platform {

/*!
 @class LoadableModule
 A library that a program loads only when a run needs it, so that it and
 what it links cost a program nothing at start: one of the system's own
 modules (holding WebKitGTK, the media libraries), which offers itself
 through one entry point, a C function found by name, or a library of the
 operating system (SDL, libcurl), whose functions are found each by name.

 The module is loaded on the first findEntryPoint, with every symbol bound
 at once: a module that cannot be fully linked fails there, never later in
 a call. Whatever the first load answered (the module, or why it could not
 be loaded) is answered again, without another try. A loaded module stays
 for the life of the process, also when this object goes: the objects it
 made may outlive it, and some of what it links cannot be unloaded.

 One thread at a time; the classes that load a module keep one for the
 process.
*/
class LoadableModule {
public:
    /*!
     The path of the module file fileName in the modules' folder of the
     running program, lib/pevrixjs/ beside the program's own folder
     (bin/pevrixjs and tests/core_tests both find lib/pevrixjs/).
    */
    static std::string pathBesideProgram(const std::string& fileName);

    /*!
     The operating system's library fileName (its run-time name, such as
     libcurl.so.4), not loaded yet: it is looked for where the dynamic
     loader looks for the libraries a program links. The messages call it a
     library.
    */
    static LoadableModule systemLibrary(const std::string& fileName);

    /*! The module at path, not loaded yet. */
    explicit LoadableModule(const std::string& path);

    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    /*!
     Loads the module if it is not loaded yet and answers, in address, its
     symbol named symbol. False, with address null and the reason in error
     (naming the module's file, or the symbol it lacks), when either cannot
     be found.
    */
    bool findEntryPoint(const std::string& symbol, void*& address, std::string& error);

    /*! findEntryPoint for a function, answered as a pointer of its own type. */
    template <typename FunctionPointer>
    bool findFunction(const std::string& symbol, FunctionPointer& function, std::string& error) {
        void* address = nullptr;
        const bool found = findEntryPoint(symbol, address, error);
        function = reinterpret_cast<FunctionPointer>(address);
        return found;
    }

    /*! The module's file. */
    const std::string& getPath() const;

    /*!
     The process's one table of a system library's functions: Table names
     its library (LIBRARY_FILE) and fills a table from it (load). The first
     call loads it and, when it is complete, hands it to ready; every later
     call answers the same, the table or null with the reason in error,
     without another try. The table is never destroyed, like the library: a
     call may still come while the process's statics go. Any thread.
    */
    template <typename Table>
    static const Table* processTable(std::string& error, void (*ready)(const Table&) = nullptr) {
        struct Loaded {
            const Table* table = nullptr;
            std::string error;
        };
        static const Loaded* const loaded = [ready]() {
            Loaded* const made = new Loaded;
            LoadableModule library = systemLibrary(Table::LIBRARY_FILE);
            made->table = Table::load(library, made->error).release();
            if (made->table != nullptr && ready != nullptr) {
                ready(*made->table);
            }
            return made;
        }();
        if (loaded->table == nullptr) {
            error = loaded->error;
        }
        return loaded->table;
    }

private:
    LoadableModule(const std::string& path, const char* kind);

    bool load(std::string& error);

    std::string path;
    // What the messages call it: "module" or "library".
    const char* kind;
    void* handle;
    bool tried;
    std::string loadError;
};

} // namespace platform

#endif
