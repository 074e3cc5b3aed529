#include "vantro/audio/AudioLoadObserver.h"

namespace vantro {
namespace audio {

AudioLoadObserver::~AudioLoadObserver() = default;

} // namespace audio
} // namespace vantro
