#ifndef COM_TESSARINE_CORE_UTIL_VIBRATOR_H
#define COM_TESSARINE_CORE_UTIL_VIBRATOR_H

#include <memory>

#include "com/tessarine/core/Object.h"

namespace com {
namespace tessarine {
namespace core {
namespace util {

class Vibrator;
typedef std::shared_ptr<Vibrator> SPVibrator;

/*!
 @class Vibrator
 Makes the device vibrate for a time or in a pattern, for the script's
 navigator.vibrate. Main thread only.
*/
class Vibrator {
public:
    virtual ~Vibrator();

    /*! True when the device has something that vibrates. */
    virtual bool hasVibrator() = 0;

    /*! The same as a pattern of the one duration. */
    virtual void vibrate(uint64 milliseconds) = 0;

    /*!
     Replaces any running pattern and starts at once. Entries at even
     positions (0, 2 ...) are vibrations, those at odd positions pauses, all in
     milliseconds. The entries are copied.
    */
    virtual void vibrate(const uint64* pattern, uint32 count) = 0;

    /*! Stops a running pattern. */
    virtual void cancel() = 0;

    virtual SPClass getClass() const = 0;

    static SPClass classObject;
};

} // namespace util
} // namespace core
} // namespace tessarine
} // namespace com

#endif
