/*
 * Passes application events on to the audio system: deactivation pauses it, the return from
 * suspension resumes it and a memory warning drops its unused buffers. The object registers itself
 * when constructed and unregisters when destroyed; the remaining callbacks do nothing. The system
 * is held as a plain pointer and used unchecked, so it has to outlive the listener.
 */
#include "vantro/audio/AudioEventsListener.h"

#include "com/tessarine/core/NullDeleter.h"
#include "com/tessarine/core/framework/Application.h"
#include "com/tessarine/core/util/Scheduler.h"
#include "vantro/audio/AudioSystemOpenAL.h"

namespace vantro {
namespace audio {

using com::tessarine::core::framework::Application;
using com::tessarine::core::framework::ApplicationEvent;
using com::tessarine::core::framework::SPApplicationEvent;
using com::tessarine::core::framework::SPApplicationListener;

AudioEventsListener::AudioEventsListener(AudioSystemOpenAL* system) : system(system) {
    // With no application there is nothing to register with; the weak pointer then stays empty and
    // the destructor skips the removal.
    if (const std::shared_ptr<Application> published = Application::getInstance()) {
        application = published;
        // The null deleter keeps the shared pointer from deleting this object, whose lifetime its
        // owner decides.
        published->addApplicationListener(SPApplicationListener(this, com::tessarine::core::NullDeleter()));
    }
}

AudioEventsListener::~AudioEventsListener() {
    if (const std::shared_ptr<Application> still = application.lock()) {
        still->removeApplicationListener(SPApplicationListener(this, com::tessarine::core::NullDeleter()));
    }
}

void AudioEventsListener::applicationLaunched(const SPApplicationEvent&) {
}

void AudioEventsListener::applicationFinished(const SPApplicationEvent&) {
}

void AudioEventsListener::applicationDeactivating(const SPApplicationEvent&) {
    system->systemPausing();
}

void AudioEventsListener::applicationSuspended(const SPApplicationEvent&) {
}

void AudioEventsListener::applicationActivatingFromSuspension(const SPApplicationEvent&) {
    system->systemResuming();
}

void AudioEventsListener::applicationActivated(const SPApplicationEvent&) {
}

void AudioEventsListener::applicationTick(const SPApplicationEvent&) {
}

void AudioEventsListener::applicationEvent(const SPApplicationEvent& event) {
    if (!event || event->getType() != ApplicationEvent::MEMORY_WARNING) {
        return;
    }
    const std::shared_ptr<Application> still = application.lock();
    if (still && still->getScheduler()) {
        // The lambda captures the system's pointer rather than this, so the queued call does not
        // need the listener to exist still.
        AudioSystemOpenAL* const audio = system;
        still->getScheduler()->callFunctionOnMainThread([audio]() { audio->deleteUnusedBuffers(); });
    } else {
        // Without an application or a scheduler the buffers are dropped at once, on the calling
        // thread.
        system->deleteUnusedBuffers();
    }
}

com::tessarine::core::SPClass AudioEventsListener::getClass() const {
    return ApplicationListener::classObject;
}

} // namespace audio
} // namespace vantro
