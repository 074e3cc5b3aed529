#ifndef VANTRO_AUDIO_AUDIOEVENTSLISTENER_H
#define VANTRO_AUDIO_AUDIOEVENTSLISTENER_H

#include <memory>

#include "com/tessarine/core/framework/ApplicationListener.h"

namespace com {
namespace tessarine {
namespace core {
namespace framework {
class Application;
} // namespace framework
} // namespace core
} // namespace tessarine
} // namespace com

namespace vantro {
namespace audio {

class AudioSystemOpenAL;

/*!
 @class AudioEventsListener
 Ties the audio system to the application's life: deactivation and
 activation from suspension reach the platform's pause and resume hooks, and
 the memory warning (event 17) frees the buffers no sound uses. A member of
 its audio system: it adds itself to the published application's listeners
 when made, and removes itself when destroyed if that application is still
 there. Main thread only.
*/
class AudioEventsListener : public com::tessarine::core::framework::ApplicationListener {
public:
    explicit AudioEventsListener(AudioSystemOpenAL* system);
    ~AudioEventsListener() override;

    AudioEventsListener(const AudioEventsListener&) = delete;
    AudioEventsListener& operator=(const AudioEventsListener&) = delete;

    void applicationLaunched(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationFinished(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationDeactivating(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationSuspended(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivatingFromSuspension(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationActivated(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationTick(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    void applicationEvent(const com::tessarine::core::framework::SPApplicationEvent& event) override;
    com::tessarine::core::SPClass getClass() const override;

private:
    AudioSystemOpenAL* const system;
    std::weak_ptr<com::tessarine::core::framework::Application> application;
};

} // namespace audio
} // namespace vantro

#endif
