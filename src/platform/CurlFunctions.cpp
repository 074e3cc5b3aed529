#include "platform/CurlFunctions.h"

#include "platform/LoadableModule.h"

namespace platform {

const char* const CurlFunctions::LIBRARY_FILE = "libcurl.so.4";

namespace {

struct LoadedCurl {
    const CurlFunctions* functions = nullptr;
    std::string error;
};

LoadedCurl* loadCurl() {
    LoadedCurl* const loaded = new LoadedCurl;
    LoadableModule library = LoadableModule::systemLibrary(CurlFunctions::LIBRARY_FILE);
    loaded->functions = CurlFunctions::load(library, loaded->error).release();
    if (loaded->functions != nullptr) {
        // Its answer is not looked at: when this fails, curl_easy_init tries again, and a transfer that cannot
        // start fails.
        loaded->functions->global_init(CURL_GLOBAL_DEFAULT);
    }
    return loaded;
}

} // namespace

const CurlFunctions* CurlFunctions::get(std::string& error) {
    // Never destroyed, like the library itself: a transfer may still end while the process's statics go.
    static const LoadedCurl* const loaded = loadCurl();
    if (loaded->functions == nullptr) {
        error = loaded->error;
    }
    return loaded->functions;
}

std::unique_ptr<CurlFunctions> CurlFunctions::load(LoadableModule& library, std::string& error) {
    std::unique_ptr<CurlFunctions> functions(new CurlFunctions);
#define PEVRIXJS_FIND_CURL_FUNCTION(name)                                                                              \
    if (!library.findFunction("curl_" #name, functions->name, error)) {                                                \
        return nullptr;                                                                                                \
    }
    PEVRIXJS_CURL_FUNCTIONS(PEVRIXJS_FIND_CURL_FUNCTION)
#undef PEVRIXJS_FIND_CURL_FUNCTION
    return functions;
}

} // namespace platform
