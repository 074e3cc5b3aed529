#ifndef TESTS_SUPPORT_COUNTINGAUDIOSYSTEM_H
#define TESTS_SUPPORT_COUNTINGAUDIOSYSTEM_H

#include "vantro/audio/AudioSystem.h"

namespace testsupport {

/*! A silent audio system that counts its stops and starts. */
class CountingAudioSystem : public vantro::audio::AudioSystem {
public:
    void startAudioSystem() override { ++starts; }
    void stopAudioSystem() override { ++stops; }
    ::com::tessarine::core::SPClass getClass() const override { return classObject; }

    int starts = 0;
    int stops = 0;
};

} // namespace testsupport

#endif
