/*
 * Checks native event objects from both sides: C++ makes events through the JSEvent class object
 * and reads their EventData record, while scripts in the test host read, change and tamper with
 * the same events. The fixture gives each test its own host and a script class whose finalizer
 * counts, which shows whether an event keeps its target and touches alive. Where a test adds
 * touches to a record by hand, it calls holdReferences before the event reaches a script or a
 * collection.
 */
#include "com/tessarine/service/js/core/JSEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/GoldenTranscripts.h"
#include "support/ScriptTestHost.h"

// Declared by hand because JavaScriptCore's public headers leave it out. It finishes the
// collection before it returns, so the finalizer count can be checked straight after.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef ctx);

using com::tessarine::service::js::core::EventData;
using com::tessarine::service::js::core::JSEvent;
using com::tessarine::service::js::utils::JSUtilities;

namespace {

// Objects whose collection the tests can see.
int finalizedTargets = 0;

// Runs inside the collector, where a finalizer must not call back into the script engine, so it
// only counts.
void countFinalized(JSObjectRef) {
    ++finalizedTargets;
}

class JSEventTest : public ::testing::Test {
protected:
    JSEventTest() : ctx(host.context()), events(JSEvent::JSClass()) {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "CountedTarget";
        definition.finalize = countFinalized;
        targetClass = JSClassCreate(&definition);
        // The host of the test before finalizes its leftover targets when it ends, which adds to
        // this global, so each test starts again from zero.
        finalizedTargets = 0;
    }

    ~JSEventTest() override {
        // Objects made from the class hold it themselves, so those still alive can be finalized
        // when the host ends after this release.
        JSClassRelease(targetClass);
    }

    void setGlobal(const char* name, JSValueRef value) {
        JSUtilities::setPropertyAsValue(ctx, host.globalObject(), name, value, false);
    }

    static JSValueRef makeEvent(JSContextRef ctx, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
        return JSEvent::JSClass()->makeObject(ctx);
    }

    // Makes count targets and a touch event on each that holds the target and one touch; only the events are kept.
    // Never inlined: the collector scans the caller's frame and registers conservatively, and the array must not
    // stay there once the script lets it go.
    __attribute__((noinline)) void keepTouchEventsOnFreshTargets(int count) {
        const JSObjectRef kept = JSValueToObject(ctx, host.evaluate("var kept = []; kept"), nullptr);
        for (int i = 0; i < count; ++i) {
            const JSObjectRef target = JSObjectMake(ctx, targetClass, nullptr);
            const JSObjectRef event = events->makeTouchObject(ctx, target, 1.0f, 2.0f, 1, "touchstart");
            EventData* data = events->getEventData(ctx, event);
            // The touch has the counted class too, so each event accounts for two finalizations:
            // 50 events make 100.
            data->touches.push_back(JSObjectMake(ctx, targetClass, nullptr));
            data->changedTouches.push_back(data->touches.back());
            // Has to follow the changes to both lists: the collector does not look inside them, so
            // until this call nothing in the script heap refers to the touch.
            events->holdReferences(ctx, event);
            JSObjectSetPropertyAtIndex(ctx, kept, i, event, nullptr);
        }
    }

    // Stays declared before ctx, which the constructor takes from it; members are initialised in
    // the order of declaration.
    testsupport::ScriptTestHost host;
    JSContextRef ctx;
    JSEvent* events;
    JSClassRef targetClass;
};

TEST_F(JSEventTest, ScriptsReadAndInitialiseEvents) {
    const JSObjectRef target = JSValueToObject(ctx, host.evaluate("var target = { name: 'node' }; target"), nullptr);
    setGlobal("loadEvent", events->makeDefaultEvent(ctx, target, "load"));
    setGlobal("touch", events->makeTouchObject(ctx, target, 10.5f, 20.25f, 7, "touchstart"));
    setGlobal("makeEvent", JSObjectMakeFunctionWithCallback(ctx, nullptr, makeEvent));
    host.evaluateFixture("events.js");

    testsupport::ExpectGoldenTranscript("events", ctx, host.globalAsObject("transcript"));
}

TEST_F(JSEventTest, TheRecordIsReachedOnlyThroughEvents) {
    const JSObjectRef event = events->makeObject(ctx);
    EventData* data = events->getEventData(ctx, event);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(nullptr, events->getEventData(ctx, JSObjectMake(ctx, nullptr, nullptr)));
    EXPECT_EQ(nullptr, events->getEventData(ctx, nullptr));

    setGlobal("event", event);
    host.evaluate("event.stopPropagation()");
    // The pointer was fetched before the script ran, so this also shows that getEventData answers
    // the event's own record and not a copy.
    EXPECT_TRUE(data->propagationStopped);

    // An old value for updateTimeStamp to replace; the tolerance of 1000 leaves room for the clock
    // to move on before the comparison.
    data->timeStamp = 5;
    JSEvent::updateTimeStamp(data);
    EXPECT_NEAR(static_cast<double>(EventData::now()), static_cast<double>(data->timeStamp), 1000.0);
    JSEvent::updateTimeStamp(nullptr); // nothing to stamp
}

TEST_F(JSEventTest, ArgToObjectCheckTypeNamesWhatIsWrong) {
    const JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
    const JSValueRef arguments[] = {JSValueMakeNumber(ctx, 1), JSValueMakeNull(ctx), JSValueMakeUndefined(ctx),
                                    object, nullptr};
    const struct {
        // The count handed to the check, which may be less than the array holds: in the row {3, 3}
        // index 3 is a real object, yet it lies past the count and is refused as missing.
        size_t count;
        size_t index;
        const char* text; // null: the object is answered
    } cases[] = {
        {0, 0, "TypeError: Not enough arguments"},
        {3, 3, "TypeError: Not enough arguments"},
        {5, 0, "Illegal argument: The argument is not an Object"},
        {5, 1, "Illegal argument: The argument is not an Object"},
        {5, 2, "Illegal argument: The argument is not an Object"},
        {5, 4, "Illegal argument: The argument is not an Object"},
        {5, 3, nullptr},
    };
    for (const auto& test : cases) {
        try {
            const JSObjectRef answer = JSUtilities::ArgToObjectCheckType(ctx, test.count, arguments, test.index);
            // Either outcome is checked against the row: a return where a text is expected fails
            // here, and a throw for the good row {5, 3} fails in the handler.
            EXPECT_EQ(nullptr, test.text) << test.index;
            EXPECT_EQ(object, answer);
        } catch (const com::tessarine::core::IllegalArgumentException& failure) {
            ASSERT_NE(nullptr, test.text) << test.index;
            EXPECT_STREQ(test.text, failure.what());
        }
    }
}

TEST_F(JSEventTest, AKeptEventKeepsItsTargetAndTouchesButDoesNotProtectThem) {
    const int count = 50;
    keepTouchEventsOnFreshTargets(count);
    JSSynchronousGarbageCollectForDebugging(ctx);
    // The script array reaches only the events, so all 100 targets and touches survive through
    // what the events hold.
    EXPECT_EQ(0, finalizedTargets);
    // Every event still answers live objects.
    EXPECT_EQ("true", host.text(host.evaluate(
                          "kept.every(function (e) { return e.target !== null && e.touches.length === 1 && "
                          "e.changedTouches[0] === e.touches[0] && e.targetTouches.length === 0; })")));

    // Once the events go, so can their targets: nothing was protected. The collector scans the stack
    // conservatively, so a few may survive this collection.
    host.evaluate("kept = null;");
    JSSynchronousGarbageCollectForDebugging(ctx);
    // Of the 100 counted objects more than 50 must be gone, which leaves room for those a stale
    // stack word still keeps.
    EXPECT_GT(finalizedTargets, count);
}

TEST_F(JSEventTest, AnEventWhoseReferencesAScriptReplacedAnswersNoTarget) {
    const char* tamperings[] = {
        "event.__eventReferences = {};",
        "Object.defineProperty(event, '__eventReferences', { value: other.__eventReferences });",
        "delete event.__eventReferences; event.__eventReferences = null;",
    };
    for (const char* tampering : tamperings) {
        const JSObjectRef target = JSObjectMake(ctx, targetClass, nullptr);
        const JSObjectRef event = events->makeDefaultEvent(ctx, target, "load");
        // With the target as its one touch the event would answer a length of 1, so the 0 expected
        // below comes from the tampering.
        events->getEventData(ctx, event)->touches.push_back(target);
        events->holdReferences(ctx, event);
        setGlobal("event", event);
        // Gives the second tampering a genuine set of references that belongs to another event;
        // the answer must still be null, not this event's target.
        setGlobal("other", events->makeDefaultEvent(ctx, JSObjectMake(ctx, nullptr, nullptr), "load"));
        host.evaluate(tampering);
        // The type is still answered because it does not depend on the replaced references.
        EXPECT_EQ("null null 0 load", host.text(host.evaluate(
                                          "[event.target, event.currentTarget, event.touches.length, event.type]"
                                          ".map(String).join(' ')")))
            << tampering;
    }
}

} // namespace
