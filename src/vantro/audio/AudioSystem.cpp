/*
 * Registers the audio system interface as a class and defines its destructor.
 */
#include "vantro/audio/AudioSystem.h"

#include "com/tessarine/core/ClassRegistration.h"

QPLX_REGISTER_INTERFACE(vantro::audio::AudioSystem);

namespace vantro {
namespace audio {

AudioSystem::~AudioSystem() = default;

} // namespace audio
} // namespace vantro
