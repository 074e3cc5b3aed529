#include "vantro/audio/Audio.h"

namespace vantro {
namespace audio {

Audio::~Audio() = default;

} // namespace audio
} // namespace vantro
