#ifndef IOS_TOUCHSIMULATION_H
#define IOS_TOUCHSIMULATION_H

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ios/FrameScript.h"
#include "ios/com/tessarine/core/framework/QPLXTouchEventHandlingUIWindow.h"

namespace ios {

/*!
 @class TouchSimulation
 The touches file (--touches): the fingers of a user, for a run without
 one. Its lines read

     FRAME down|move|up|cancel ID X Y

 ID a whole number naming the finger, X and Y finite numbers, the position
 in the view's points. A frame's lines are handed to the window before the
 frame starts; lines of one phase that follow each other in a frame are one
 touch event, so two fingers that go down together are two lines. A finger
 goes down before it moves, ends or is cancelled, and not twice at a time:
 a line that breaks this, like any line that cannot be read, is skipped
 with a WARNING naming the file and the line (FrameScript). Main thread only.
*/
class TouchSimulation {
public:
    typedef std::function<std::shared_ptr<com::tessarine::core::framework::QPLXTouchEventHandlingUIWindow>()>
        WindowGetter;

    /*! window answers the running application's window (null when there is none). */
    explicit TouchSimulation(const WindowGetter& window);

    /*! Reads the file at path; throws IllegalArgumentException when it cannot be read. */
    void readFile(const std::string& path);
    /*! Reads text as the file named name. */
    void readText(const std::string& name, const std::string& text);

    /*! Hands the window the touch events of the lines due up to and including frame. */
    void runFrame(uint64 frame);

private:
    typedef com::tessarine::core::framework::QPLXTouchEventHandlingUIWindow Window;

    struct TouchEvent {
        Window::Phase phase;
        std::vector<Window::Pointer> pointers;
    };

    void addPointer(Window::Phase phase, const FrameScript::Arguments& words);

    const WindowGetter window;
    FrameScript script;
    std::set<int32> down;
    // The events of the lines run so far in this frame.
    std::vector<TouchEvent> events;
};

} // namespace ios

#endif
