#ifndef IOS_COM_TESSARINE_CORE_UTIL_IOSVIBRATOR_H
#define IOS_COM_TESSARINE_CORE_UTIL_IOSVIBRATOR_H

#include <memory>
#include <mutex>
#include <vector>

#include "com/tessarine/core/util/Scheduler.h"
#include "com/tessarine/core/util/Vibrator.h"

namespace ios {
namespace com {
namespace tessarine {
namespace core {
namespace util {

/*!
 @class IOSVibrator
 Plays vibration patterns as a series of fixed system vibrations, one every
 700 ms while a vibration entry lasts, stepped on the main thread through the
 application's scheduler: an entry of d ms vibrates ceil(d / 700) times, and
 the next entry begins 700 * ceil(d / 700) ms after it started; a pause entry
 just waits. The system vibration is a rumble of a connected game controller;
 without one it is only a DEBUG log line.

 A new pattern or cancel withdraws the step that the previous pattern had
 scheduled, so only one pattern ever advances.
*/
class IOSVibrator : public ::com::tessarine::core::Object, public ::com::tessarine::core::util::Vibrator {
    QPLX_CLASS_OBJECT
public:
    /*! The time from one system vibration to the next within a vibration entry. */
    static constexpr uint64 STEP_MILLISECONDS = 700;

    /*! The length of one system vibration. */
    static constexpr uint32 SYSTEM_VIBRATION_MILLISECONDS = 400;

    IOSVibrator();
    /*! Withdraws the pending step. */
    ~IOSVibrator() override;

    /*! True when a connected game controller can rumble. */
    bool hasVibrator() override;

    void vibrate(uint64 milliseconds) override;

    /*! A null pattern with a count is taken, with a logged error, for an empty one: the running pattern stops. */
    void vibrate(const uint64* pattern, uint32 count) override;

    void cancel() override;

protected:
    /*! Starts one system vibration. */
    virtual void playSystemVibration();

private:
    typedef ::com::tessarine::core::util::Scheduler Scheduler;

    // One step of the pattern of the given generation; see the class description.
    void vibrateStep(uint64 stepGeneration);

    // Forgets the pattern and withdraws its pending step. Under the mutex.
    void clearPattern();

    // Schedules the next step of the current pattern. Under the mutex.
    void scheduleStep(uint64 delay);

    // Steps run on the main thread; the mutex lets a pattern be replaced from
    // elsewhere without meeting a step halfway.
    std::mutex mutex;
    uint64 elapsed;
    std::vector<uint64> pattern;
    uint32 patternIndex;
    // Grows with every new pattern and every cancel: a step that was already
    // on its way when its pattern was replaced finds an old generation and does nothing.
    uint64 generation;
    uint64 pendingStep;
    std::weak_ptr<Scheduler> pendingStepScheduler;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com
} // namespace ios

#endif
