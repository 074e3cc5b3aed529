#include "ios/vantro/audio/IOSAudioSystem.h"

#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Logger.h"

QPLX_REGISTER_CLASS(vantro::audio::IOSAudioSystem)

namespace vantro {
namespace audio {

IOSAudioSystem::IOSAudioSystem() = default;

IOSAudioSystem::~IOSAudioSystem() = default;

void IOSAudioSystem::startAudioSystem() {
    QPLX_LOG_INFO("Audio is not available in this build; the application runs without sound.");
}

void IOSAudioSystem::stopAudioSystem() {
}

} // namespace audio
} // namespace vantro
