#ifndef PLATFORM_SIMULATIONNUMBER_H
#define PLATFORM_SIMULATIONNUMBER_H

#include <string>
#include <vector>

#include "platform/NumberTypes.h"

namespace platform {

/*!
 @class SimulationNumber
 Reads the numbers of a simulation file's lines: a value that stands for a
 measurement must be a finite number, so that nothing downstream ever meets
 NaN or infinity from the file.
*/
class SimulationNumber {
public:
    /*! The number word spells; throws std::invalid_argument naming what for anything else (NaN, inf, text). */
    static float64 parseFinite(const std::string& word, const std::string& what);
    /*! The whole number word spells; throws std::invalid_argument naming what otherwise. */
    static int32 parseInteger(const std::string& word, const std::string& what);
    /*! Throws std::invalid_argument "expected N words: USAGE" unless words has count entries. */
    static void expectCount(const std::vector<std::string>& words, std::size_t count, const std::string& usage);
};

} // namespace platform

#endif
