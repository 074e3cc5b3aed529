/*
 * Turns the down, move, up and cancel lines of a touches file into touch events and hands them to
 * the application's window, frame by frame. Running the script for a frame calls addPointer for
 * its due lines; it checks each finger against the set of those down and collects the pointers
 * into pending events. runFrame then takes these events and sends them in order.
 */
#include "ios/TouchSimulation.h"

#include <stdexcept>

#include "platform/SimulationNumber.h"

namespace ios {

namespace {

// The device of the file's fingers, apart from the mouse and the touch screens of a window.
const int64 TOUCHES_FILE_DEVICE = -2;

} // namespace

TouchSimulation::TouchSimulation(const WindowGetter& window) : window(window) {
    const struct {
        const char* name;
        Window::Phase phase;
    } sources[] = {{"down", Window::BEGAN}, {"move", Window::MOVED}, {"up", Window::ENDED}, {"cancel", Window::CANCELLED}};
    for (const auto& source : sources) {
        const Window::Phase phase = source.phase;
        // The sources keep this object's address, so it must stay in place for as long as its
        // script can run.
        script.addSource(source.name, [this, phase](const FrameScript::Arguments& words) { addPointer(phase, words); });
    }
}

void TouchSimulation::readFile(const std::string& path) {
    script.readFile(path);
}

void TouchSimulation::readText(const std::string& name, const std::string& text) {
    script.readText(name, text);
}

void TouchSimulation::addPointer(Window::Phase phase, const FrameScript::Arguments& words) {
    using platform::SimulationNumber;
    SimulationNumber::expectCount(words, 3, "ID X Y");
    const int32 id = SimulationNumber::parseInteger(words[0], "ID");
    const float64 x = SimulationNumber::parseFinite(words[1], "X");
    const float64 y = SimulationNumber::parseFinite(words[2], "Y");
    // The checks that can refuse a line come before the first change, so a refused line leaves the
    // fingers and the pending events as they were.
    const bool isDown = down.count(id) > 0;
    if (phase == Window::BEGAN && isDown) {
        throw std::invalid_argument("touch " + words[0] + " is down already");
    }
    if (phase != Window::BEGAN && !isDown) {
        throw std::invalid_argument("touch " + words[0] + " is not down");
    }
    if (phase == Window::BEGAN) {
        down.insert(id);
    } else if (phase == Window::ENDED || phase == Window::CANCELLED) {
        down.erase(id);
    }
    // down 1, down 2, move 1 gives two events, the first with two pointers; down 1, move 1, down 2
    // gives three, which keeps the order of the lines.
    if (events.empty() || events.back().phase != phase) {
        events.push_back(TouchEvent{phase, {}});
    }
    events.back().pointers.push_back(
        Window::Pointer{TOUCHES_FILE_DEVICE, id, static_cast<float32>(x), static_cast<float32>(y)});
}

void TouchSimulation::runFrame(uint64 frame) {
    script.runFrame(frame);
    std::vector<TouchEvent> due;
    // Taken out before the window is asked for: without a window the events are dropped, not kept
    // for a later frame, while their fingers still count as down or up.
    due.swap(events);
    const std::shared_ptr<Window> target = window();
    if (!target) {
        return;
    }
    for (const TouchEvent& event : due) {
        target->sendEvent(event.phase, event.pointers);
    }
}

} // namespace ios
