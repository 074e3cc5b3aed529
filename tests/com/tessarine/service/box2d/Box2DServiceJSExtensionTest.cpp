/*
 * Calls the extension by function name, as a script would, and compares the answer, the captured
 * error log and the Box2D objects behind the helper with what is expected. Short builders turn C++
 * literals into script values, the test class passes them to makeCall, and a few readers turn the
 * answers back into doubles or floats. Ids are written as literals, so the order of the create
 * calls matters: worlds, bodies and joints count from 0, fixtures from 1. Tests that loop over
 * cases with fresh worlds call extensionEnd first, which makes the ids start again.
 */
#include "com/tessarine/service/box2d/Box2DServiceJSExtension.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/js/utils/JSUtilities.h"
#include "support/LogAssertions.h"
#include "support/ScriptTestHost.h"

using namespace com::tessarine;
using core::SPObject;
using service::box2d::Box2DHelper;
using service::box2d::Box2DServiceJSExtension;
typedef std::vector<SPObject> Arguments;
typedef service::js::JSTypedArrayWrapper<float> FloatArray;

namespace {

// Serves as bad input and, in the table of refusals, as a mark that the answer is not compared.
const double INF = std::numeric_limits<double>::infinity();
// Also what number() gives for an answer that is no number. NaN equals nothing, itself included,
// so EXPECT_EQ on such an answer fails.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Ids and counts go in as Float64 too, so the extension has to turn them into integers itself.
SPObject N(double value) {
    return std::make_shared<core::Float64>(value);
}

SPObject B(bool value) {
    return std::make_shared<core::Boolean>(value);
}

SPObject S(const std::string& text) {
    return std::make_shared<core::String>(text);
}

// A null value stays in the dictionary as an entry. That differs from leaving the key out: a null
// density is read as 1, an absent one as 0.
SPObject D(std::initializer_list<std::pair<const char*, SPObject>> entries) {
    const core::SPDictionary dictionary = std::make_shared<core::Dictionary>();
    for (const auto& entry : entries) {
        dictionary->put(entry.first, entry.second);
    }
    return dictionary;
}

SPObject A(std::initializer_list<SPObject> elements) {
    const core::SPArray array = std::make_shared<core::Array>();
    for (const SPObject& element : elements) {
        array->add(element);
    }
    return array;
}

// Width and height are half extents: box(0.5, 1) covers 1 by 2, so at density 1 it weighs 2.
SPObject box(double width, double height, SPObject density = N(1)) {
    return D({{"density", density}, {"shape", D({{"type", S("box")}, {"width", N(width)}, {"height", N(height)}})}});
}

// Type 2 is b2_dynamicBody; a definition without a type gives a static body.
SPObject dynamicAt(double x, double y) {
    return D({{"type", N(2)}, {"position", D({{"x", N(x)}, {"y", N(y)}})}});
}

// A Boolean is a Number as well, so true reads as 1 and false as 0. Null gives NaN and so cannot
// pass for an answer of 0.
double number(const SPObject& value) {
    const core::SPNumber typed = std::dynamic_pointer_cast<core::Number>(value);
    return typed ? typed->float64Value() : NaN;
}

// Null, or anything but an Array, gives an empty vector, so index the result only where the
// command is sure to answer with an array.
std::vector<double> numbers(const SPObject& value) {
    std::vector<double> answer;
    const core::SPArray array = std::dynamic_pointer_cast<core::Array>(value);
    for (uint32 i = 0; array && i < array->size(); ++i) {
        answer.push_back(number(array->get(i)));
    }
    return answer;
}

// Makes a filter out of C++ code, so that a test can act from inside the callback. The
// asynchronous wrapper is left empty.
core::SPFunction nativeFunction(std::function<SPObject(const core::Function::Arguments&)> body) {
    return std::make_shared<core::Function>(body, core::Function::AsyncFunctionWrapper());
}

// Google Test builds a new object of this class for each test, so no world or id passes from one
// test to the next.
class Box2DServiceJSExtensionTest : public ::testing::Test {
protected:
    Box2DServiceJSExtensionTest() : extension(std::make_shared<Box2DServiceJSExtension>()) {
        extension->init(nullptr);
    }

    // The error object is dropped: a refusal shows in the answer and in the log. Exceptions pass
    // through to the test.
    SPObject call(const std::string& name, const Arguments& arguments) {
        core::SPError error;
        return extension->makeCall(name, arguments, error);
    }

    // Calls with the log captured; output holds it afterwards.
    SPObject logged(const std::string& name, const Arguments& arguments) {
        // An exception from call would skip endLogCapture and leave the capture open, so a command
        // that is expected to throw goes through call directly. Filters do the same, since they
        // run while a capture is already open.
        host.beginLogCapture();
        const SPObject answer = call(name, arguments);
        output = host.endLogCapture();
        return answer;
    }

    // The pointer does not own the floats. Callers pass in temporary answers, so they rely on the
    // extension holding on to its array, and a later step may overwrite what the pointer shows.
    const float* floats(const SPObject& answer) {
        const auto array = std::dynamic_pointer_cast<FloatArray>(answer);
        return array ? array->getData() : nullptr;
    }

    // Lets a test look past the commands at the real bodies, fixtures and joints.
    Box2DHelper& helper() { return extension->getWorldHelper(); }

    // A world with gravity (0, -10) and a static ground box 0 whose top is at y = 0.
    double worldWithGround() {
        const double world = number(call("createWorld", {N(0), N(-10), B(true)}));
        // The half height of 1 around y = -1 puts the top at -1 + 1 = 0. The ground takes body id
        // 0 and fixture id 1, so the first body a test adds is 1 and its fixture is 2.
        const SPObject ground = call("createBody", {N(world), D({{"position", D({{"y", N(-1)}})}})});
        call("createFixture", {N(world), ground, box(10, 1)});
        return world;
    }

    // Declared before the extension, so it is built first and destroyed last; script functions
    // held as filters do not outlive their host.
    testsupport::ScriptTestHost host;
    std::shared_ptr<Box2DServiceJSExtension> extension;
    std::string output;
};

// Names are matched with their case, so "createworld" is unknown. Both an unknown name and wrong
// arguments answer null and log an error.
TEST_F(Box2DServiceJSExtensionTest, DispatchesByNameAndChecksArguments) {
    EXPECT_EQ(40u, extension->getHandlerCount());
    EXPECT_EQ(nullptr, logged("createworld", {N(0), N(0), B(true)}));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Unknown functionName in Box2D extension: createworld"));

    struct Case {
        const char* name;
        Arguments arguments;
    };
    // Each row breaks one rule: step lacks its fourth argument, createWorld gets a Number for a
    // Boolean, createBody an Array for a Dictionary, and createFixture a null body id.
    const Case refused[] = {
        {"step", {N(0), N(0.1), N(8)}},
        {"createWorld", {N(0), N(-10), N(1)}},
        {"createBody", {N(0), A({})}},
        {"createFixture", {N(0), core::SPObject(), D({})}},
    };
    for (const Case& test : refused) {
        EXPECT_EQ(nullptr, logged(test.name, test.arguments)) << test.name;
        EXPECT_TRUE(testsupport::Logged(
            output, "QPLX_LOG_ERROR", std::string("Received incorrect parameters in function ") + test.name +
                                          ". Returning null"))
            << test.name;
    }
    // The refused createWorld must have left nothing behind. Asking for the body count of a world
    // that does not exist gives 0.
    EXPECT_EQ(0u, helper().getBodyCount(0));
    EXPECT_EQ(nullptr, helper().findWorld(0));

    // A Boolean is a Number: true names world 1.
    call("createWorld", {N(0), N(0), B(true)});
    // The second world is there so that id 1 exists; without it, true read as 1 would name no
    // world.
    call("createWorld", {N(0), N(0), B(true)});
    EXPECT_EQ(0, number(call("createBody", {B(true), D({})})));
    EXPECT_EQ(1u, helper().getBodyCount(1));
    // A filter that is not a function is refused by an exception instead of a log line and null.
    EXPECT_THROW(call("setContactFilter", {N(0), N(1)}), core::IllegalArgumentException);
}

// World and joint ids can come back after a deletion, while a fixture id is given out once in the
// life of its world.
TEST_F(Box2DServiceJSExtensionTest, GivesIdsByTheTableSizeAndFixtureIdsOnce) {
    EXPECT_EQ(0, number(call("createWorld", {N(0), N(0), B(true)})));
    EXPECT_EQ(1, number(call("createWorld", {N(0), N(0), B(true)})));
    // Only world 1 is left, so the table has size 1, but id 1 is in use and the next world becomes
    // 2.
    call("deleteWorld", {N(0)});
    EXPECT_EQ(2, number(call("createWorld", {N(0), N(0), B(true)})));
    call("deleteWorld", {N(2)});
    call("deleteWorld", {N(1)});
    // Both worlds are gone, so this one takes id 0 and the next takes 1. The rest of the test
    // works in world 1.
    call("createWorld", {N(0), N(0), B(true)});
    EXPECT_EQ(1, number(call("createWorld", {N(0), N(0), B(true)})));

    for (int expected = 0; expected < 3; ++expected) {
        EXPECT_EQ(expected, number(call("createBody", {N(1), D({})})));
    }
    EXPECT_EQ(1, number(call("createFixture", {N(1), N(0), box(1, 1)})));
    EXPECT_EQ(2, number(call("createFixture", {N(1), N(0), box(1, 1)})));
    // One fixture is left, yet the next id is 3 and neither 1 nor 2: a script that still holds a
    // deleted id must not reach a newer fixture.
    call("deleteFixture", {N(1), N(1)});
    EXPECT_EQ(3, number(call("createFixture", {N(1), N(0), box(1, 1)})));

    // The joints tie bodies 1 and 2, while the fixtures sit on body 0. That way the two deletions
    // at the end can be checked apart.
    const SPObject joint = D({{"bodyA", N(1)}, {"bodyB", N(2)}});
    EXPECT_EQ(0, number(call("createDistanceJoint", {N(1), joint})));
    EXPECT_EQ(1, number(call("createRevoluteJoint", {N(1), joint})));
    call("destroyJoint", {N(1), N(0)});
    // Joint 1 is left, so the size 1 names an id in use and the new joint gets 2, as with the
    // worlds.
    EXPECT_EQ(2, number(call("createDistanceJoint", {N(1), joint})));
    logged("destroyJoint", {N(1), N(0)});
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Invalid jointID value in destroyJoint: 0"));

    // Deleting a body forgets its fixtures and joints.
    call("deleteBody", {N(1), N(0)});
    // Fixture 2 was on body 0. Box2D frees the fixtures together with their body, so an entry left
    // in the table would point at freed memory.
    logged("setFriction", {N(1), N(2), N(0.5)});
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Error, fixtureID does not exist"));
    // Joint 1 hangs on this body. Box2D destroys the joints of a body along with it, so their
    // entries have to go as well.
    call("deleteBody", {N(1), N(1)});
    logged("destroyJoint", {N(1), N(1)});
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Invalid jointID value in destroyJoint: 1"));
}

// Within one context step hands out the same array again and again; after extensionEnd a new one
// is made and the old one is left as it was.
TEST_F(Box2DServiceJSExtensionTest, ANewContextStartsAgainWithANewArray) {
    const SPObject first = call("createWorld", {N(0), N(0), B(true)});
    const SPObject array = call("step", {N(0), N(0), N(1), N(1)});
    ASSERT_NE(nullptr, floats(array));
    EXPECT_EQ(601u, std::dynamic_pointer_cast<FloatArray>(array)->getLength());
    // A world without bodies gives a count of 0 at index 0, unused body slots that hold INFINITY
    // up to index 400, and a 0 at index 401.
    EXPECT_EQ(0.0f, floats(array)[0]);
    EXPECT_EQ(INFINITY, floats(array)[400]);
    EXPECT_EQ(0.0f, floats(array)[401]);
    // Compares the pointers, not the contents: script code may keep the array and see each step in
    // it.
    EXPECT_EQ(array, call("step", {N(0), N(0), N(1), N(1)}));

    // Drops the worlds as well as the array, so the next world has id 0 again.
    extension->extensionEnd();
    EXPECT_EQ(0, number(call("createWorld", {N(0), N(0), B(true)})));
    // One body makes the new count 1, which tells the two arrays apart: the old one must still
    // show 0.
    call("createBody", {N(0), D({})});
    const SPObject next = call("step", {N(0), N(0), N(1), N(1)});
    EXPECT_NE(array, next);
    EXPECT_EQ(0.0f, floats(array)[0]);
    EXPECT_EQ(1.0f, floats(next)[0]);
    (void)first;
}

// Absent entries and null entries are checked separately, because they do not lead to the same
// values.
TEST_F(Box2DServiceJSExtensionTest, ReadsDefinitionsWithTheirDefaults) {
    call("createWorld", {N(0), N(0), B(true)});
    call("createBody", {N(0), D({{"type", N(2)}, {"position", D({{"x", N(3)}})}})});
    const b2Body* body = helper().getBody(0, 0);
    EXPECT_EQ(b2_dynamicBody, body->GetType());
    EXPECT_EQ(3.0f, body->GetPosition().x);

    // Only the shape type is given, so the friction of 0.2, the density of 0 and both half extents
    // of 1 are defaults.
    const double plain = number(call("createFixture", {N(0), N(0), D({{"shape", D({{"type", S("box")}})}})}));
    const b2Fixture* square = helper().getFixture(0, static_cast<int32>(plain));
    EXPECT_EQ(0.2f, square->GetFriction());
    EXPECT_EQ(0.0f, square->GetDensity());
    b2AABB bounds;
    // The identity transform puts the shape at the origin. Half extents of 1 give sides of 2, to
    // which Box2D adds its polygon radius at both ends.
    square->GetShape()->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // The bounds include the polygon skin on each side.
    EXPECT_NEAR(2.0f + 2 * b2_polygonRadius, bounds.upperBound.x - bounds.lowerBound.x, 1e-5);
    EXPECT_NEAR(2.0f + 2 * b2_polygonRadius, bounds.upperBound.y - bounds.lowerBound.y, 1e-5);

    const double nullDensity =
        number(call("createFixture", {N(0), N(0), D({{"density", SPObject()}, {"shape", D({{"type", S("box")}})}})}));
    EXPECT_EQ(1.0f, helper().getFixture(0, static_cast<int32>(nullDensity))->GetDensity());

    // Seven numbers make three pairs, (0,0), (1,0) and (0,1); the lone 5 at the end is ignored.
    const double seven = number(call(
        "createFixture", {N(0), N(0), D({{"shape", D({{"type", S("polygon")},
                                                       {"vertices", A({N(0), N(0), N(1), N(0), N(0), N(1), N(5)})}})}})}));
    const auto* polygon = static_cast<const b2PolygonShape*>(helper().getFixture(0, static_cast<int32>(seven))->GetShape());
    EXPECT_EQ(3, polygon->m_count);

    // Giving maskBits alone must not disturb the other two filter values, which stay at category 1
    // and group 0.
    const double circle = number(call("createFixture", {N(0), N(0), D({{"shape", D({{"type", S("circle")}, {"radius", N(2)}})},
                                                                       {"filter", D({{"maskBits", N(2)}})}})}));
    const b2Filter& filter = helper().getFixture(0, static_cast<int32>(circle))->GetFilterData();
    EXPECT_EQ(1, filter.categoryBits);
    EXPECT_EQ(2, filter.maskBits);
    EXPECT_EQ(0, filter.groupIndex);

    call("createBody", {N(0), dynamicAt(0, 2)});
    call("createFixture", {N(0), N(1), box(1, 1)});
    // bodyB is missing, so no joint is made and the answer is -1, not null.
    EXPECT_EQ(-1, number(logged("createDistanceJoint", {N(0), D({{"bodyA", N(0)}})})));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "CreateDistanceJoint received invalid bodyA or bodyB value in jointDef. They "
                                    "should be numbers"));
    // The default length is 1 and is not measured from the bodies, which lie at least 3 apart in
    // x. Without a frequency the joint is rigid, so its shortest and longest length are the same.
    const double rod = number(call("createDistanceJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(1)}})}));
    const auto* rigid = static_cast<b2DistanceJoint*>(helper().findWorld(0)->joints[static_cast<int32>(rod)]);
    EXPECT_EQ(1.0f, rigid->GetMinLength());
    EXPECT_EQ(1.0f, rigid->GetMaxLength());
    // A null frequencyHz counts as given, unlike an absent one. The joint becomes a spring, with
    // some stiffness and no real upper limit to its length.
    const double spring = number(
        call("createDistanceJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(1)}, {"frequencyHz", SPObject()}})}));
    const auto* springy = static_cast<b2DistanceJoint*>(helper().findWorld(0)->joints[static_cast<int32>(spring)]);
    EXPECT_EQ(FLT_MAX, springy->GetMaxLength());
    EXPECT_GT(springy->GetStiffness(), 0.0f);
}

// Each body takes four floats from index 1 on: its id, then x and y of its centre of mass, then
// one more value that is not checked here.
TEST_F(Box2DServiceJSExtensionTest, StepWritesBodyStatesByCentreOfMass) {
    call("createWorld", {N(0), N(-10), B(true)});
    call("createBody", {N(0), D({})});
    call("createBody", {N(0), D({})});
    call("createBody", {N(0), dynamicAt(0, 0)});
    // Leaves a gap in the ids. The states must close up, so body 2 follows body 0 directly at
    // index 5.
    call("deleteBody", {N(0), N(1)});
    // The square runs from (1, 0) to (2, 1), away from the body's origin. Its centre of mass is
    // (1.5, 0.5) while the position is (0, 0), so the check shows which of the two is written.
    call("createFixture", {N(0), N(2), D({{"density", N(1)},
                                          {"shape", D({{"type", S("polygon")},
                                                        {"vertices", A({N(1), N(0), N(2), N(0), N(2), N(1), N(1), N(1)})}})}})});
    // A time step of 0 keeps gravity from moving the body before its state is read.
    const float* states = floats(call("step", {N(0), N(0), N(8), N(3)}));
    ASSERT_NE(nullptr, states);
    EXPECT_EQ(2.0f, states[0]);
    EXPECT_EQ(0.0f, states[1]);
    EXPECT_EQ(2.0f, states[5]);
    EXPECT_NEAR(1.5f, states[6], 1e-5);
    EXPECT_NEAR(0.5f, states[7], 1e-5);
    // Two bodies fill indexes 1 to 8; the remaining slots must hold INFINITY, so no value of a
    // deleted body may linger there.
    for (int i = 9; i <= 400; ++i) {
        ASSERT_EQ(INFINITY, states[i]) << i;
    }
}

// The body hangs from a static one and swings under gravity like a pendulum.
TEST_F(Box2DServiceJSExtensionTest, ARigidDistanceJointKeepsItsLength) {
    call("createWorld", {N(0), N(-10), B(true)});
    call("createBody", {N(0), D({})});
    call("createBody", {N(0), dynamicAt(2, 0)});
    call("createFixture", {N(0), N(1), box(0.25, 0.25)});
    // The body starts at (2, 0), already at the joint's length, so the solver has no starting
    // error to correct.
    call("createDistanceJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(1)}, {"length", N(2)}})});
    // 120 steps of 1/60 are two seconds, enough for the body to swing well away from its start.
    for (int i = 0; i < 120; ++i) {
        call("step", {N(0), N(1.0 / 60), N(8), N(3)});
    }
    const std::vector<double> centre = numbers(call("getWorldCenter", {N(0), N(1)}));
    EXPECT_NEAR(2.0, std::hypot(centre[0], centre[1]), 0.02);
    // A body that never moved would also be 2 away from the origin, so it must be shown to have
    // dropped.
    EXPECT_LT(centre[1], -0.5);
}

TEST_F(Box2DServiceJSExtensionTest, ReportsContactsThatBeginAndTouchingBodies) {
    const double world = worldWithGround();
    // A half height of 0.5 at y = 0.5 puts the underside at 0, right on the ground, so the contact
    // begins in the first step.
    call("createBody", {N(world), dynamicAt(0, 0.5)});
    const double fixture = number(call("createFixture", {N(world), N(1), box(0.5, 0.5)}));
    const float* contacts = floats(call("step", {N(world), N(1.0 / 60), N(8), N(3)}));
    contacts = floats(call("getLastContacts", {N(world)}));
    // The first float is the number of contacts. The two fixture ids follow in either order, hence
    // min and max: the ground is fixture 1 and the box fixture 2.
    ASSERT_EQ(1.0f, contacts[0]);
    EXPECT_EQ(1.0f, std::min(contacts[1], contacts[2]));
    EXPECT_EQ(static_cast<float>(fixture), std::max(contacts[1], contacts[2]));
    EXPECT_EQ(1.0f, contacts[3]);
    call("step", {N(world), N(1.0 / 60), N(8), N(3)});
    // The boxes still touch, but that contact began one step earlier, so the list is empty again.
    // getObjectContacts does go on reporting it, by body id and not by fixture id.
    EXPECT_EQ(0.0f, floats(call("getLastContacts", {N(world)}))[0]);
    EXPECT_EQ(std::vector<double>({0}), numbers(call("getObjectContacts", {N(world), N(1)})));
    // Body 9 does not exist, which gives no contacts and no exception.
    EXPECT_EQ(std::vector<double>(), numbers(call("getObjectContacts", {N(world), N(9)})));
}

// Each case steps a box that rests on the ground and counts the contacts that began, so the count
// shows whether the filter let the pair through.
TEST_F(Box2DServiceJSExtensionTest, AScriptFilterDecidesInsteadOfTheMasks) {
    struct Case {
        const char* filter;
        double maskBits;
        float contacts;
        bool boolLogged;
    };
    // False stops a pair that the masks would allow, and true admits one that a mask of 0 would
    // stop. A result that is no Boolean, even the number 1, or a script exception is logged and
    // counts as true.
    const Case cases[] = {
        {"(function (a, b) { return false; })", 65535, 0, false},
        {"(function (a, b) { return 1; })", 65535, 1, true},
        {"(function (a, b) { return true; })", 0, 1, false},
        {"(function (a, b) { throw new Error('no'); })", 65535, 1, true},
    };
    for (const Case& test : cases) {
        // Removes the world and the filter of the case before, so that the ids start again at 0.
        extension->extensionEnd();
        const double world = worldWithGround();
        call("createBody", {N(world), dynamicAt(0, 0.5)});
        call("createFixture", {N(world), N(1), D({{"density", N(1)},
                                                   {"shape", D({{"type", S("box")}, {"width", N(0.5)}, {"height", N(0.5)}})},
                                                   {"filter", D({{"maskBits", N(test.maskBits)}})}})});
        // The parentheses make the text an expression, so evaluating it yields the function
        // itself, which is then turned into a core object as setContactFilter needs.
        const SPObject filter =
            service::js::utils::JSUtilities::jsValueToObject(host.context(), host.evaluate(test.filter));
        call("setContactFilter", {N(world), filter});
        // The filter runs inside step, not in setContactFilter, so this is the call whose log has
        // to be captured.
        logged("step", {N(world), N(1.0 / 60), N(8), N(3)});
        EXPECT_EQ(test.contacts, floats(call("getLastContacts", {N(world)}))[0]) << test.filter;
        EXPECT_EQ(test.boolLogged, testsupport::Logged(output, "QPLX_LOG_ERROR",
                                                       "Error: b2ContactFilter function must return a bool value"))
            << test.filter;
    }
}

TEST_F(Box2DServiceJSExtensionTest, BodyCommandsFollowBox2D) {
    call("createWorld", {N(0), N(-10), B(true)});
    call("createBody", {N(0), D({})});
    call("createBody", {N(0), dynamicAt(0, 5)});
    call("createFixture", {N(0), N(1), box(0.5, 1)});
    ASSERT_EQ(2.0, number(call("getMass", {N(0), N(1)})));
    // The impulse (0, 10) acts at (0, 5), the centre of the body, so it causes no spin: 10 divided
    // by the mass of 2 gives a speed of 5.
    call("applyImpulse", {N(0), N(1), N(0), N(10), N(0), N(5)});
    EXPECT_NEAR(5.0, numbers(call("getLinearVelocity", {N(0), N(1)}))[1], 1e-5);

    // Putting a body to sleep also clears its velocity, which is why the 5 from above is gone
    // later on.
    call("setAwake", {N(0), N(1), B(false)});
    call("setGravity", {N(0), N(0), N(0)});
    // With the wake flag false, Box2D drops a force on a sleeping body. Gravity is 0 by now, so
    // movement after the step could only come from this force.
    call("applyForceToCenter", {N(0), N(1), N(100), N(100), B(false)});
    call("step", {N(0), N(1.0 / 60), N(8), N(3)});
    EXPECT_EQ(std::vector<double>({0, 0}), numbers(call("getLinearVelocity", {N(0), N(1)})));
    EXPECT_EQ(false, number(call("isAwake", {N(0), N(1)})));

    // Body 0 is static, and Box2D ignores a velocity set on such a body.
    call("setLinearVelocity", {N(0), N(0), N(3), N(4)});
    EXPECT_EQ(std::vector<double>({0, 0}), numbers(call("getLinearVelocity", {N(0), N(0)})));

    // Queries about an unknown body or world answer with zeros and not with null, so a script can
    // use the result without a check.
    EXPECT_EQ(0.0, number(call("isAwake", {N(0), N(7)})));
    EXPECT_EQ(0.0, number(call("getMass", {N(0), N(7)})));
    EXPECT_EQ(std::vector<double>({0, 0}), numbers(call("getWorldCenter", {N(3), N(0)})));

    // In Box2D a new density does not change the mass until the mass data is computed again. So
    // the mass stays at 2 here and becomes 2 * 2 = 4 when setFixedRotation triggers that.
    call("setDensity", {N(0), N(1), N(2)});
    EXPECT_EQ(2.0, number(call("getMass", {N(0), N(1)})));
    call("setFixedRotation", {N(0), N(1), B(true)});
    EXPECT_EQ(4.0, number(call("getMass", {N(0), N(1)})));

    // Fixture ids start at 1, so 0 names no fixture even though it is a body id in this world.
    logged("setFriction", {N(0), N(0), N(1)});
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Error, fixtureID does not exist"));
}

// Box2D guards its preconditions with assertions, which can end the whole process. The extension
// has to check the same conditions first and answer with a log line.
TEST_F(Box2DServiceJSExtensionTest, RefusesWhatBox2DWouldAbortOn) {
    const double world = worldWithGround();
    // The targets for the table are body 1 with fixture 2. Body 0 with fixture 1 is the ground.
    call("createBody", {N(world), dynamicAt(0, 3)});
    call("createFixture", {N(world), N(1), box(0.5, 0.5)});
    const SPObject polygon2 = A({N(0), N(0), N(1), N(0)});
    auto polygon = [](SPObject vertices) {
        return D({{"density", N(1)}, {"shape", D({{"type", S("polygon")}, {"vertices", vertices}})}});
    };
    // Takes the shape's entries as they are, so a row can leave one out or set it to null.
    auto shape = [](std::initializer_list<std::pair<const char*, SPObject>> entries) {
        return D({{"density", N(1)}, {"shape", D(entries)}});
    };
    struct Case {
        const char* what;
        const char* command;
        Arguments arguments;
        // A plain number must match exactly, such as the -1 of the create commands. INF means that
        // the answer is left unchecked and the log line alone counts.
        double answer;  // NaN: null
        const char* log;
    };
    // The rows share one world, so a row that changed it would upset those after it. Some inputs
    // are less plain than others: in "repeated" the last two points are 0.001 apart, so Box2D
    // would weld them and keep two; "zero edge" has both ends in one point; and 1e300 is finite as
    // a double but too large for a float.
    const Case cases[] = {
        // b2PolygonShape::Set: 3 <= count <= b2_maxPolygonVertices.
        {"2 vertices", "createFixture", {N(0), N(1), polygon(polygon2)}, -1, "Box2D createFixture refused: a polygon needs 3 to 8 vertices, not 2"},
        {"9 vertices", "createFixture", {N(0), N(1), polygon(A({N(0), N(0), N(1), N(0), N(2), N(1), N(2), N(2), N(1), N(3), N(0), N(3), N(-1), N(2), N(-1), N(1), N(-0.5), N(0.5)}))}, -1, "Box2D createFixture refused: a polygon needs 3 to 8 vertices, not 9"},
        // Set: 3 points left after welding; the hull has 3 points; ComputeCentroid: area > epsilon.
        {"repeated", "createFixture", {N(0), N(1), polygon(A({N(0), N(0), N(1), N(0), N(1), N(0.001)}))}, -1, "Box2D createFixture refused: fewer than 3 distinct polygon vertices"},
        {"collinear", "createFixture", {N(0), N(1), polygon(A({N(0), N(0), N(1), N(0), N(2), N(0)}))}, -1, "Box2D createFixture refused: the polygon's vertices are collinear"},
        {"NaN vertex", "createFixture", {N(0), N(1), polygon(A({N(0), N(0), N(NaN), N(0), N(0), N(1)}))}, -1, "Box2D createFixture refused: a real value is not finite"},
        // Radius, extents and edge: degenerate shapes.
        {"zero box", "createFixture", {N(0), N(1), shape({{"type", S("box")}, {"width", N(0)}})}, -1, "Box2D createFixture refused: a half extent is not above 0"},
        {"zero circle", "createFixture", {N(0), N(1), shape({{"type", S("circle")}, {"radius", N(0)}})}, -1, "Box2D createFixture refused: the radius is not above 0"},
        {"zero edge", "createFixture", {N(0), N(1), shape({{"type", S("edge")}, {"p1x", N(1)}, {"p2x", N(1)}})}, -1, "Box2D createFixture refused: the edge is not longer than the linear slop"},
        {"unknown shape", "createFixture", {N(0), N(1), shape({{"type", S("star")}})}, -1, "Error, unknown shape type in fixture definition dictionary: star"},
        // b2Fixture::SetDensity and b2Body::ResetMassData: density finite and >= 0.
        {"negative density", "createFixture", {N(0), N(1), box(1, 1, N(-1))}, -1, "Box2D createFixture refused: the density is negative"},
        {"negative setDensity", "setDensity", {N(0), N(2), N(-1)}, NaN, "Box2D setDensity refused: the density is negative"},
        {"infinite setDensity", "setDensity", {N(0), N(2), N(INF)}, NaN, "Box2D setDensity refused: a real value is not finite"},
        // b2Body's constructor: finite position, velocity, angle; damping >= 0.
        {"NaN position", "createBody", {N(0), D({{"position", D({{"x", N(NaN)}})}})}, -1, "Box2D createBody refused: a real value is not finite"},
        {"infinite angle", "createBody", {N(0), D({{"angle", N(-INF)}})}, -1, "Box2D createBody refused: a real value is not finite"},
        {"negative damping", "createBody", {N(0), D({{"linearDamping", N(-1)}})}, -1, "Box2D createBody refused: damping is negative"},
        {"negative setLinearDamping", "setLinearDamping", {N(0), N(1), N(-0.5)}, NaN, "Box2D setLinearDamping refused: damping is negative"},
        {"negative setAngularDamping", "setAngularDamping", {N(0), N(1), N(-0.5)}, NaN, "Box2D setAngularDamping refused: damping is negative"},
        // b2Body::ResetMassData asserts a dynamic body for any type but 0 and 1.
        {"type 7", "createBody", {N(0), D({{"type", N(7)}})}, -1, "Recieved unknown body type. Should be 0,1 or 2"},
        {"type null", "createBody", {N(0), D({{"type", SPObject()}})}, -1, "Recieved unknown body type. Should be 0,1 or 2"},
        {"setType 7", "setType", {N(0), N(1), N(7)}, NaN, "Recieved unknown body type. Should be 0,1 or 2"},
        // Finite values into the broad-phase and the solver.
        {"NaN transform", "setBodyTransform", {N(0), N(1), N(NaN), N(0), N(0)}, NaN, "Box2D setBodyTransform refused: a real value is not finite"},
        {"infinite velocity", "setLinearVelocity", {N(0), N(1), N(INF), N(0)}, NaN, "Box2D setLinearVelocity refused: a real value is not finite"},
        {"NaN impulse", "applyImpulse", {N(0), N(1), N(0), N(NaN), N(0), N(0)}, NaN, "Box2D applyImpulse refused: a real value is not finite"},
        {"huge force", "applyForce", {N(0), N(1), N(1e300), N(0), N(0), N(0)}, NaN, "Box2D applyForce refused: a real value is not finite"},
        {"NaN gravity", "setGravity", {N(0), N(NaN), N(0)}, NaN, "Box2D setGravity refused: a real value is not finite"},
        {"NaN time step", "step", {N(0), N(NaN), N(8), N(3)}, INF, "Box2D step refused: a real value is not finite"},
        // b2Joint's constructor: bodyA != bodyB; both bodies exist.
        {"same bodies", "createRevoluteJoint", {N(0), D({{"bodyA", N(1)}, {"bodyB", N(1)}})}, -1, "Box2D createJoint refused: a joint needs two different bodies"},
        {"missing body", "createDistanceJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(5)}})}, -1, "Joint bodies 0 and 5 are not both bodies of world 0"},
        {"negative damping ratio", "createDistanceJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(1)}, {"dampingRatio", N(-1)}})}, -1, "Box2D createDistanceJoint refused: the frequency or damping ratio is negative"},
        {"NaN anchor", "createRevoluteJoint", {N(0), D({{"bodyA", N(0)}, {"bodyB", N(1)}, {"localAnchorA", D({{"x", N(NaN)}})}})}, -1, "Box2D createRevoluteJoint refused: a real value is not finite"},
        // Released and unknown ids.
        {"released world", "createBody", {N(4), D({})}, -1, "Can't create body because provided worldID 4 doesn't exist"},
        {"released fixture", "setRestitution", {N(0), N(9), N(0)}, NaN, "Error, fixtureID does not exist"},
        {"fixture on no body", "createFixture", {N(0), N(6), box(1, 1)}, -1, "Error, object 6 of world 0 doesn't exist "},
        // Null definitions.
        {"null shape", "createFixture", {N(0), N(1), D({{"shape", SPObject()}})}, -1, "Error, shape element not provided in fixture definition dictionary"},
        {"null shape type", "createFixture", {N(0), N(1), D({{"shape", D({})}})}, -1, "Error, shape type not provided in fixture definition dictionary"},
        {"null vertices", "createFixture", {N(0), N(1), shape({{"type", S("polygon")}, {"vertices", SPObject()}})}, -1, "Error, shape type doesn't include expected vertices element"},
    };
    for (const Case& test : cases) {
        const SPObject answer = logged(test.command, test.arguments);
        // NaN has to be tested with isnan, because comparing it with == is false even against
        // itself.
        if (std::isnan(test.answer)) {
            EXPECT_EQ(nullptr, answer) << test.what;
        } else if (!std::isinf(test.answer)) {
            EXPECT_EQ(test.answer, number(answer)) << test.what;
        }
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", test.log)) << test.what << "\n" << output;
    }
    // Nothing was made, and the world still steps.
    EXPECT_EQ(2u, helper().getBodyCount(0));
    // One fixture on the ground and one on the box, both from before the table. A creation that
    // failed halfway would show up here.
    EXPECT_EQ(2u, helper().findWorld(0)->fixtures.size());
    EXPECT_EQ(0u, helper().findWorld(0)->joints.size());
    // Guards against a setType that changes the body before it rejects the 7.
    EXPECT_EQ(b2_dynamicBody, helper().getBody(0, 1)->GetType());
    const float* states = floats(call("step", {N(0), N(1.0 / 60), N(8), N(3)}));
    // Index 7 is the y of body 1. A NaN or infinity that slipped through to the body would turn up
    // here after a step.
    EXPECT_TRUE(std::isfinite(states[7]));
}

// Box2D calls the filter in the middle of a step, while the world is locked and must not change.
// Commands on that world are refused, but reads and commands on other worlds go through.
TEST_F(Box2DServiceJSExtensionTest, TheFilterCannotChangeItsOwnWorldInsideStep) {
    struct Case {
        const char* command;
        // A function and not a ready list, because the world id is known only once the case has
        // been set up.
        std::function<Arguments(double)> arguments;
    };
    const Case cases[] = {
        {"deleteWorld", [](double world) { return Arguments{N(world)}; }},
        {"step", [](double world) { return Arguments{N(world), N(0.1), N(8), N(3)}; }},
        {"createBody", [](double world) { return Arguments{N(world), D({})}; }},
        {"setContactFilter",
         [](double world) { return Arguments{N(world), nativeFunction([](const core::Function::Arguments&) { return SPObject(); })}; }},
        {"setBodyTransform", [](double world) { return Arguments{N(world), N(1), N(0), N(0), N(0)}; }},
        {"deleteBody", [](double world) { return Arguments{N(world), N(1)}; }},
    };
    for (const Case& test : cases) {
        extension->extensionEnd();
        const double world = worldWithGround();
        const double other = number(call("createWorld", {N(0), N(0), B(true)}));
        call("createBody", {N(world), dynamicAt(0, 0.5)});
        call("createFixture", {N(world), N(1), box(0.5, 0.5)});
        int calls = 0;
        std::vector<double> masses;
        // The lambda refers to locals of this pass of the loop, so steps that can reach it have to
        // run before the pass ends. extensionEnd at the top of the next pass drops the old world
        // first.
        call("setContactFilter", {N(world), nativeFunction([&](const core::Function::Arguments&) {
                                      ++calls;
                                      // The answer is ignored here; the refusal is read from the
                                      // log that the surrounding step captures.
                                      call(test.command, test.arguments(world));
                                      // Reads and other worlds still work.
                                      masses.push_back(number(call("getMass", {N(world), N(1)})));
                                      call("createBody", {N(other), D({})});
                                      // The filter must still be able to let the pair through
                                      // after its refused command, which the contact count below
                                      // confirms.
                                      return B(true);
                                  })});
        logged("step", {N(world), N(1.0 / 60), N(8), N(3)});
        // Without at least one call the checks below would prove nothing, and masses.front() would
        // read from an empty vector.
        ASSERT_GT(calls, 0) << test.command;
        EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                        "Box2D world " + std::to_string(static_cast<int>(world)) +
                                            " is locked inside step: " + test.command + " refused"))
            << test.command << "\n" << output;
        // The box measures 1 by 1 at density 1. Still reading 1 right after the command shows that
        // body 1 survived deleteBody and deleteWorld.
        EXPECT_EQ(1.0, masses.front()) << test.command;
        EXPECT_EQ(2u, helper().getBodyCount(static_cast<int32>(world))) << test.command;
        // The filter makes one body in the other world each time it runs, so the two counts must
        // agree.
        EXPECT_EQ(static_cast<uint32>(calls), helper().getBodyCount(static_cast<int32>(other))) << test.command;
        EXPECT_EQ(1.0f, floats(call("getLastContacts", {N(world)}))[0]) << test.command;
        // With the first step over, the world has to be usable again, whatever the filter tried.
        call("step", {N(world), N(1.0 / 60), N(8), N(3)});
    }
}

TEST_F(Box2DServiceJSExtensionTest, RefusesFixturesOnceTheIdsRunOut) {
    call("createWorld", {N(0), N(0), B(true)});
    call("createBody", {N(0), D({})});
    // Moves the counter close to its end by hand, as creating some two billion fixtures is out of
    // the question.
    helper().findWorld(0)->nextFixtureId = INT_MAX - 1;
    // The last id that is given out is INT_MAX - 1, together with a warning. The call after it is
    // refused, since counting on past INT_MAX would overflow.
    EXPECT_EQ(INT_MAX - 1, number(logged("createFixture", {N(0), N(0), box(1, 1)})));
    EXPECT_TRUE(testsupport::Logged(
        output, "QPLX_LOG_ERROR", "Approaching the maximum number of fixtures created in the life of a box2D world! (INT_MAX)"));
    EXPECT_EQ(-1, number(logged("createFixture", {N(0), N(0), box(1, 1)})));
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR",
                                    "Box2D world 0 has given out every fixture id: createFixture refused"));
    EXPECT_EQ(1u, helper().findWorld(0)->fixtures.size());
}

} // namespace

namespace {

// The flag is an optional last argument, checked here with applyTorque on a sleeping body.
TEST_F(Box2DServiceJSExtensionTest, TheWakeFlagDefaultsToTrue) {
    struct Case {
        const char* what;
        Arguments extra;
        bool awake;
    };
    // The third row passes the number 0. It is not a Boolean, so it is ignored and the default of
    // true applies, although 0 would read as false.
    const Case cases[] = {{"absent", {}, true}, {"false", {B(false)}, false}, {"not a Boolean", {N(0)}, true}};
    for (const Case& test : cases) {
        extension->extensionEnd();
        call("createWorld", {N(0), N(0), B(true)});
        call("createBody", {N(0), dynamicAt(0, 0)});
        call("createFixture", {N(0), N(0), box(1, 1)});
        // The body has to be asleep beforehand, or being awake afterwards would say nothing about
        // the flag.
        call("setAwake", {N(0), N(0), B(false)});
        Arguments arguments = {N(0), N(0), N(5)};
        // Appended after world, body and torque, so an empty extra list really leaves the flag
        // out.
        arguments.insert(arguments.end(), test.extra.begin(), test.extra.end());
        call("applyTorque", arguments);
        EXPECT_EQ(test.awake, number(call("isAwake", {N(0), N(0)})) != 0) << test.what;
    }
}

// A C++ exception from the filter must be stopped before it reaches Box2D, and the pair is then
// treated as allowed.
TEST_F(Box2DServiceJSExtensionTest, AFilterThatThrowsNativelyLeavesTheWorldUsable) {
    const double world = worldWithGround();
    call("createBody", {N(world), dynamicAt(0, 0.5)});
    call("createFixture", {N(world), N(1), box(0.5, 0.5)});
    call("setContactFilter", {N(world), nativeFunction([&](const core::Function::Arguments&) {
                                  // Not a function: the argument check throws out of the filter.
                                  return call("setContactFilter", {N(world), N(1)});
                              })});
    logged("step", {N(world), N(1.0 / 60), N(8), N(3)});
    EXPECT_TRUE(testsupport::Logged(output, "QPLX_LOG_ERROR", "Error: b2ContactFilter function must return a bool value"));
    EXPECT_EQ(1.0f, floats(call("getLastContacts", {N(world)}))[0]);
    // Box2D clears its lock at the end of Step. An exception passing through would skip that, and
    // later commands on this world would be refused.
    EXPECT_FALSE(helper().findWorld(static_cast<int32>(world))->world->IsLocked());
    // The ground is body 0 and the box body 1, so a working world answers with 2.
    EXPECT_EQ(2, number(call("createBody", {N(world), D({})})));
}

} // namespace
