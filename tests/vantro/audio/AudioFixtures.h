#ifndef TESTS_VANTRO_AUDIO_AUDIOFIXTURES_H
#define TESTS_VANTRO_AUDIO_AUDIOFIXTURES_H

#include <cstring>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"
#include "support/BuildPaths.h"

namespace testsupport {

/*! The sound file name made by the build (fixtures/audio/make_audio_fixtures.py). */
inline std::string audioFixture(const std::string& name) {
    return std::string(PEVRIXJS_AUDIO_FIXTURES) + "/" + name;
}

/*! The samples make_audio_fixtures.py's ramp writes: distinct values that silence cannot be taken for. */
inline std::vector<int16> rampSamples(size_t count) {
    std::vector<int16> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = static_cast<int16>((static_cast<int>((i * 37) % 4001) - 2000) * 16);
    }
    return values;
}

/*! 16-bit little-endian samples of a decoder's output. */
inline std::vector<int16> samplesOf(const std::vector<uint8>& pcm) {
    std::vector<int16> values(pcm.size() / 2);
    std::memcpy(values.data(), pcm.data(), values.size() * 2);
    return values;
}

} // namespace testsupport

#endif
