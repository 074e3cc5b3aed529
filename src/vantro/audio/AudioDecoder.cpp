#include "vantro/audio/AudioDecoder.h"

namespace vantro {
namespace audio {

AudioDecoder::~AudioDecoder() = default;

} // namespace audio
} // namespace vantro
