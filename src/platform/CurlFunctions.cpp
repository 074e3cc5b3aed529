#include "platform/CurlFunctions.h"

#include "platform/LoadableModule.h"

namespace platform {

const char* const CurlFunctions::LIBRARY_FILE = "libcurl.so.4";

const CurlFunctions* CurlFunctions::get(std::string& error) {
    return LoadableModule::processTable<CurlFunctions>(error, [](const CurlFunctions& curl) {
        // Its answer is not looked at: when this fails, curl_easy_init tries again, and a transfer that cannot
        // start fails.
        curl.global_init(CURL_GLOBAL_DEFAULT);
    });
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
