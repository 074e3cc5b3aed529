#ifndef COM_TESSARINE_SERVICE_JS_FRAMERATEFIGURE_H
#define COM_TESSARINE_SERVICE_JS_FRAMERATEFIGURE_H

#include <string>

#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace service {
namespace js {

/*!
 @class FrameRateFigure
 Sums frame times until a second of application time has passed, then
 gives the figure the debug overlay shows: frames per second (the whole
 part of 1000 / the average of the measured milliseconds) or, in
 milliseconds mode, the average with two decimals and "ms". A frame rate
 whose average is under one millisecond reads "0": there is no sound figure
 to give for it. Not thread-safe; main thread only.
*/
class FrameRateFigure {
public:
    FrameRateFigure();

    /*!
     Counts one frame: appMilliseconds of application frame time and
     measuredMilliseconds of the measured time. Once the application time
     reaches 1000 ms, writes the figure to figure, starts over and answers
     true; otherwise answers false.
    */
    bool addFrame(uint64 appMilliseconds, uint64 measuredMilliseconds, bool framesPerSecond, std::string& figure);

private:
    uint64 appMilliseconds;
    uint64 measuredMilliseconds;
    uint32 frameCount;
};

} // namespace js
} // namespace service
} // namespace tessarine
} // namespace com

#endif
