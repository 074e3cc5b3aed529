/*
 * Takes the place of an application's audio and keeps two tallies, of its starts and its stops,
 * while its playing and loading calls do nothing or answer null or false.
 */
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

    // Silent: nothing plays and nothing loads.
    bool canPlayType(const std::string&) override { return false; }
    std::shared_ptr<vantro::audio::Audio> createAudio() override { return nullptr; }
    // Leaves the caller's audio pointer as it was and never calls the observer, so code that waits
    // for the end of a load gets no answer.
    void loadAudioFromURL(std::shared_ptr<vantro::audio::Audio>&, const std::string&,
                          const std::shared_ptr<vantro::audio::AudioLoadObserver>&) override {}
    void loadAudio(std::shared_ptr<vantro::audio::Audio>&, const std::string&,
                   ::com::tessarine::core::io::FileSystem::StorageType,
                   const std::shared_ptr<vantro::audio::AudioLoadObserver>&) override {}
    void systemPausing() override {}
    void systemResuming() override {}
    vantro::audio::SPAudioDecoder createSystemDecoder(const std::string&) override { return nullptr; }
    // The output string is not written, so it keeps whatever the caller had in it.
    bool resolveAudioPath(const std::string&, ::com::tessarine::core::io::FileSystem::StorageType,
                          std::string*) override {
        return false;
    }

    // Nothing here sets the tallies back to zero: to see the effect of one step, compare the
    // values before and after it.
    int starts = 0;
    int stops = 0;
};

} // namespace testsupport

#endif
