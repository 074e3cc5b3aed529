#ifndef PLATFORM_CURLFUNCTIONS_H
#define PLATFORM_CURLFUNCTIONS_H

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

class LoadableModule;

// Every libcurl function the program calls, named without its curl_ prefix. The table's members and its loading
// both come from this one list, so a member cannot be filled from another function's symbol.
#define PEVRIXJS_CURL_FUNCTIONS(FUNCTION)                                                                              \
    FUNCTION(easy_cleanup)                                                                                             \
    FUNCTION(easy_getinfo)                                                                                             \
    FUNCTION(easy_init)                                                                                                \
    FUNCTION(easy_pause)                                                                                               \
    FUNCTION(easy_setopt)                                                                                              \
    FUNCTION(easy_strerror)                                                                                            \
    FUNCTION(global_init)                                                                                              \
    FUNCTION(multi_add_handle)                                                                                         \
    FUNCTION(multi_cleanup)                                                                                            \
    FUNCTION(multi_info_read)                                                                                          \
    FUNCTION(multi_init)                                                                                               \
    FUNCTION(multi_perform)                                                                                            \
    FUNCTION(multi_poll)                                                                                               \
    FUNCTION(multi_remove_handle)                                                                                      \
    FUNCTION(multi_setopt)                                                                                             \
    FUNCTION(multi_socket_action)                                                                                      \
    FUNCTION(multi_strerror)                                                                                           \
    FUNCTION(slist_append)                                                                                             \
    FUNCTION(slist_free_all)

/*!
 @class CurlFunctions
 libcurl's functions, reached through pointers found in the library when a
 run first transfers a URL: libcurl and the many libraries it links (TLS,
 HTTP/2, Kerberos, LDAP, SSH) are not loaded by runs that transfer nothing.
 Each member has the type of the libcurl function it names (curl.easy_init
 is curl_easy_init), so calls are checked as if they were made directly
 (all but the options' types, which curl's header checks only in direct
 calls of curl_easy_setopt and curl_easy_getinfo).

 A table is complete or not made at all: no member is ever null.
*/
class CurlFunctions {
public:
    /*! The run-time name of the library the process's table comes from. */
    static const char* const LIBRARY_FILE;

    /*!
     The process's table, from LIBRARY_FILE, loaded by the first call, which
     also readies libcurl for the whole process (curl_global_init, which is
     safe while other threads run since libcurl 7.84). Null, with the reason
     in error (naming the library, and the function it lacks, with what the
     loader said), when libcurl cannot be loaded or lacks a function; every
     later call answers the same without another try. The table lives as
     long as the process. Any thread.
    */
    static const CurlFunctions* get(std::string& error);

    /*! The table of library's libcurl functions; null, with the reason in error, when one cannot be found. */
    static std::unique_ptr<CurlFunctions> load(LoadableModule& library, std::string& error);

#define PEVRIXJS_CURL_FUNCTION_MEMBER(name) decltype(&curl_##name) name = nullptr;
    PEVRIXJS_CURL_FUNCTIONS(PEVRIXJS_CURL_FUNCTION_MEMBER)
#undef PEVRIXJS_CURL_FUNCTION_MEMBER

private:
    CurlFunctions() = default;
};

} // namespace platform

#endif
