#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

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

namespace detail {

const size_t MARK_COUNT = 256;

// One function per mark: each is code of its own, which the fuzzer's coverage tells apart.
template <size_t N> void marked() {
    static volatile size_t times;
    times = times + 1;
}

template <size_t... N> constexpr std::array<void (*)(), sizeof...(N)> markTable(std::index_sequence<N...>) {
    return {{&marked<N>...}};
}

} // namespace detail

/*!
 Makes a value visible to the fuzzer's coverage: one of 256 functions runs
 for it, and how often each ran counts too. The libraries that do most of
 the work of some targets (Tidy, TinyXML, the image and sound codecs) have
 no coverage of their own; marking what they give back (tags, sizes, kinds)
 lets the fuzzer keep the inputs that make them give something new.
*/
inline void mark(size_t value) {
    static constexpr auto table = detail::markTable(std::make_index_sequence<detail::MARK_COUNT>());
    table[value % detail::MARK_COUNT]();
}

/*! A small number for a size, its bit length, so that sizes of one order of magnitude mark alike. */
inline size_t magnitude(uint64_t size) {
    size_t bits = 0;
    while (size != 0) {
        size >>= 1;
        ++bits;
    }
    return bits;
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
