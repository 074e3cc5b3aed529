#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Logger.h"

// What the fuzz targets share. A target calls the system the way outside
// input reaches it and lets every fault fail the run: a crash, a sanitizer's
// report, a broken promise of the called code (fuzz::require), and any
// exception but the system's own.
namespace fuzz {

/*!
 Drops every log line. The readers log an ERROR for each bad input, and
 millions of them would bury the fuzzer's own report (and the system log).
*/
inline void silenceLog() {
    com::tessarine::core::Logger::setMinimumLevel(com::tessarine::core::Logger::LEVEL_ERROR + 1);
}

/*! The input as text, its bytes as they are, NULs included. */
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/*!
 Runs body. The system's exceptions (the Exception family) are its
 documented answer to bad input and end the body quietly; any other
 exception leaves, and fails the run.
*/
template <typename Body> void answering(Body&& body) {
    try {
        body();
    } catch (const com::tessarine::core::Exception&) {
    }
}

/*! Fails the run when what the called code promises does not hold. */
inline void require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace fuzz

#endif
