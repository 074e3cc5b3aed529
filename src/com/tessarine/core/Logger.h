#ifndef COM_TESSARINE_CORE_LOGGER_H
#define COM_TESSARINE_CORE_LOGGER_H

#include <string>

#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/util/TextFormat.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class Logger
 The system's single diagnostic output. A line reads

     QPLX_LOG_INFO: [QPLX] Invoked in com::tessarine::core::Class::forName line 73: message

 and goes to the system log and to standard output, unless its level is below
 the process-wide minimum level (0 while the program loads, so that every line
 passes until the application sets it) or below the user's minimum level.

 A call with arguments formats its format with them, printf-style; a call with
 none takes the format as the finished message, so outside text (a name, a
 URL, script output) passed on its own is never read as conversions. Either
 way, the prefix and the message are written as data.

 The logger holds no lock and may be called from any thread. A standard
 output that is a pipe whose reader has gone (`pevrixjs | head`) is closed
 for good: the lines go on to the system log only, and the program goes on.
*/
class Logger {
public:
    static const int32 LEVEL_DEBUG = 0;
    static const int32 LEVEL_INFO = 1;
    static const int32 LEVEL_WARNING = 2;
    static const int32 LEVEL_ERROR = 3;

    /*! logWithModule with the module "QPLX". */
    template <typename... Arguments>
    static void log(int32 level, const std::string& tag, const std::string& function, uint32 line,
                    const std::string& format, const Arguments&... arguments) {
        logWithModule(level, tag, "QPLX", function, line, format, arguments...);
    }

    /*! Writes one line; see the class description. */
    template <typename... Arguments>
    static void logWithModule(int32 level, const std::string& tag, const std::string& module,
                              const std::string& function, uint32 line, const std::string& format,
                              const Arguments&... arguments) {
        if (level < getMinimumLevel() || level < getUserMinimumLevel()) {
            return;
        }
        write(level, tag, module, function, line, formatMessage(format, arguments...));
    }

    /*!
     Writes one line as logWithModule does, but to standard output only and
     only as far as it takes the line at once, with a system call of its own:
     it takes no lock and never waits, neither for standard output's lock nor
     for the system log's, nor for a full output. For a thread that must go
     on whatever another one holds: the watchdog's reports on a main thread
     stuck in a write to a full pipe, which holds standard output's lock.
    */
    template <typename... Arguments>
    static void logWithoutWaiting(int32 level, const std::string& tag, const std::string& function, uint32 line,
                                  const std::string& format, const Arguments&... arguments) {
        if (level < getMinimumLevel() || level < getUserMinimumLevel()) {
            return;
        }
        writeWithoutWaiting(tag, "QPLX", function, line, formatMessage(format, arguments...));
    }

    /*! Lines below level are dropped from now on. The value is stored unchecked. */
    static void setMinimumLevel(int32 level);

    static int32 getMinimumLevel();

    /*!
     Lines below level are dropped from now on, whatever the minimum level:
     the user's choice, which can only hide lines the system would write. It
     starts as the environment's PEVRIXJS_LOG_LEVEL (a name levelNamed
     knows), read when the first line is logged so that it holds for the
     lines written while the program loads; LEVEL_DEBUG without it or for a
     name it does not know.
    */
    static void setUserMinimumLevel(int32 level);

    static int32 getUserMinimumLevel();

    /*! The level named "debug", "info", "warning" or "error"; false for any other name. */
    static bool levelNamed(const std::string& name, int32& level);

    /*!
     The function's name as a log line shows it: its signature text cut before
     the parameter list, without the return type and qualifiers in front.
     "static SPClass com::x::Class::forName(const string &)" gives "com::x::Class::forName".
    */
    static std::string shortenFunctionName(const std::string& function);

    /*! The system-log priority of a level: 7, 6, 4, 3 for DEBUG to ERROR, 7 for any other level. */
    static int systemLogPriority(int32 level);

private:
    template <typename... Arguments>
    static std::string formatMessage(const std::string& format, const Arguments&... arguments) {
        if constexpr (sizeof...(Arguments) == 0) {
            return format;
        } else {
            return util::formatText(format.c_str(), util::printfArgument(arguments)...);
        }
    }

    static void write(int32 level, const std::string& tag, const std::string& module, const std::string& function,
                      uint32 line, const std::string& message);
    static void writeWithoutWaiting(const std::string& tag, const std::string& module, const std::string& function,
                                    uint32 line, const std::string& message);
    // The line as written, without its line end.
    static std::string lineText(const std::string& tag, const std::string& module, const std::string& function,
                                uint32 line, const std::string& message);
};

} // namespace core
} // namespace tessarine
} // namespace com

/*!
 @define QPLX_LOG_DEBUG
 Log macros, one per level: each passes its level, the level's tag, the
 enclosing function's signature and the line, then the format and arguments.
 The _MODULE forms name the module ("JS" for script output).
*/
#define QPLX_LOG_DEBUG(...)                                                                                            \
    ::com::tessarine::core::Logger::log(0, "QPLX_LOG_DEBUG", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define QPLX_LOG_INFO(...)                                                                                             \
    ::com::tessarine::core::Logger::log(1, "QPLX_LOG_INFO", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define QPLX_LOG_WARNING(...)                                                                                          \
    ::com::tessarine::core::Logger::log(2, "QPLX_LOG_WARNING", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define QPLX_LOG_ERROR(...)                                                                                            \
    ::com::tessarine::core::Logger::log(3, "QPLX_LOG_ERROR", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)

/*! The WARNING and ERROR lines of a thread that must not wait (Logger::logWithoutWaiting). */
#define QPLX_LOG_WARNING_WITHOUT_WAITING(...)                                                                          \
    ::com::tessarine::core::Logger::logWithoutWaiting(2, "QPLX_LOG_WARNING", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define QPLX_LOG_ERROR_WITHOUT_WAITING(...)                                                                            \
    ::com::tessarine::core::Logger::logWithoutWaiting(3, "QPLX_LOG_ERROR", __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)

#define QPLX_LOG_DEBUG_MODULE(module, ...)                                                                             \
    ::com::tessarine::core::Logger::logWithModule(0, "QPLX_LOG_DEBUG", module, __PRETTY_FUNCTION__, __LINE__,          \
                                                  __VA_ARGS__)
#define QPLX_LOG_INFO_MODULE(module, ...)                                                                              \
    ::com::tessarine::core::Logger::logWithModule(1, "QPLX_LOG_INFO", module, __PRETTY_FUNCTION__, __LINE__,           \
                                                  __VA_ARGS__)
#define QPLX_LOG_WARNING_MODULE(module, ...)                                                                           \
    ::com::tessarine::core::Logger::logWithModule(2, "QPLX_LOG_WARNING", module, __PRETTY_FUNCTION__, __LINE__,        \
                                                  __VA_ARGS__)
#define QPLX_LOG_ERROR_MODULE(module, ...)                                                                             \
    ::com::tessarine::core::Logger::logWithModule(3, "QPLX_LOG_ERROR", module, __PRETTY_FUNCTION__, __LINE__,          \
                                                  __VA_ARGS__)

#endif
