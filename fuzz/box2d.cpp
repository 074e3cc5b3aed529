// Box2D commands: what a game's scripts send the physics extension, command
// by command, with their numbers, flags and definitions, and the contact
// filter that answers from inside a step.

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalStateException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/box2d/Box2DServiceJSExtension.h"
#include "com/tessarine/service/js/WebKitContext.h"
#include "support/CountingAudioSystem.h"
#include "support/TestApplication.h"

using namespace com::tessarine;
using core::SPObject;
using service::box2d::Box2DServiceJSExtension;

namespace {

typedef std::vector<SPObject> Arguments;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
const float FLOAT_INF = std::numeric_limits<float>::infinity();

// The commands and the kinds of their arguments: I an id, C an iteration count, R a real, B a flag, D a
// definition, F the contact filter.
struct Command {
    const char* name;
    const char* kinds;
};

const Command COMMANDS[] = {
    {"createWorld", "RRB"},        {"createBody", "ID"},          {"createFixture", "IID"},
    {"setBodyTransform", "IIRRR"}, {"step", "IRCC"},              {"getLastContacts", "I"},
    {"deleteBody", "II"},          {"deleteFixture", "II"},       {"deleteWorld", "I"},
    {"setGravity", "IRR"},         {"clearForces", "I"},          {"setContinuous", "IB"},
    {"setSensor", "IIB"},          {"setDensity", "IIR"},         {"setFriction", "IIR"},
    {"setRestitution", "IIR"},     {"getObjectContacts", "II"},   {"createDistanceJoint", "ID"},
    {"createRevoluteJoint", "ID"}, {"destroyJoint", "II"},        {"setLinearVelocity", "IIRR"},
    {"getWorldCenter", "II"},      {"getLocalCenter", "II"},      {"getLinearVelocity", "II"},
    {"setAngularVelocity", "IIR"}, {"getAngularVelocity", "II"},  {"setActive", "IIB"},
    {"isAwake", "II"},             {"setAwake", "IIB"},           {"setLinearDamping", "IIR"},
    {"applyForceToCenter", "IIRR"}, {"applyForce", "IIRRRR"},     {"applyTorque", "IIR"},
    {"applyImpulse", "IIRRRR"},    {"setFixedRotation", "IIB"},   {"setType", "III"},
    {"setContactFilter", "IF"},    {"getMass", "II"},             {"setAngularDamping", "IIR"},
    {"setBullet", "IIB"},
};
const size_t COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

// The keys of the definitions, each with the kind of its value: R, I and B as above, P a point, S a shape, T a
// shape's type, V a polygon's vertices, L a collision filter.
struct Key {
    const char* name;
    char kind;
};

const Key KEYS[] = {
    {"type", 'I'},           {"position", 'P'},      {"linearVelocity", 'P'}, {"angle", 'R'},
    {"angularVelocity", 'R'}, {"linearDamping", 'R'}, {"angularDamping", 'R'}, {"gravityScale", 'R'},
    {"allowSleep", 'B'},     {"awake", 'B'},         {"fixedRotation", 'B'},  {"bullet", 'B'},
    {"active", 'B'},         {"friction", 'R'},      {"restitution", 'R'},    {"density", 'R'},
    {"isSensor", 'B'},       {"shape", 'S'},         {"filter", 'L'},         {"bodyA", 'I'},
    {"bodyB", 'I'},          {"localAnchorA", 'P'},  {"localAnchorB", 'P'},   {"length", 'R'},
    {"frequencyHz", 'R'},    {"dampingRatio", 'R'},  {"enableLimit", 'B'},    {"referenceAngle", 'R'},
    {"lowerAngle", 'R'},     {"upperAngle", 'R'},    {"enableMotor", 'B'},    {"maxMotorTorque", 'R'},
    {"motorSpeed", 'R'},
};
const Key SHAPE_KEYS[] = {{"type", 'T'}, {"radius", 'R'}, {"width", 'R'}, {"height", 'R'}, {"p1x", 'R'},
                          {"p1y", 'R'},  {"p2x", 'R'},    {"p2y", 'R'},   {"vertices", 'V'}};
const Key FILTER_KEYS[] = {{"categoryBits", 'I'}, {"maskBits", 'I'}, {"groupIndex", 'I'}};
const char* const SHAPE_TYPES[] = {"circle", "box", "edge", "polygon", "triangle"};

// Reals: the values that trip checks, the edges of float's range (the smallest subnormal, the largest finite,
// doubles that round to 0 or overflow to infinity as floats) and of the shapes' coordinates, and a grid of steps
// of 1/8 from -5 to 5, scaled now and then by a power of ten, so that shapes of no area or no inertia, densities
// that give no mass and coordinates past 1e9 come often.
const double SPECIAL_REALS[] = {
    0, -0.0, 1, -1, 0.5, 2, 10, -10, 1.0 / 60, NaN, INF, -INF, 0.005, 0.0025, 1.1920929e-07, 1e-20, -1e-40, 1e-46,
    1.401298464324817e-45, 1.1754943508222875e-38, 1e9, -1e9, 1.0000001e9, 2e9, 1e20, -1e30, 3.4028234663852886e38,
    1e39, -1e300,
};
// Ids: the first few, and numbers that no id is.
const double IDS[] = {0, 1, 2, 3, -1, 0.5, NaN, INF, 1e10, -3e9, 2147483648.0};
// Iterations of a step: a game's own loop may take forever, so only a few.
const double COUNTS[] = {0, 1, 2, 3, 8, -1};

template <typename T, size_t N> const T& pick(FuzzedDataProvider& input, const T (&table)[N]) {
    return table[input.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

SPObject number(double value) {
    return std::make_shared<core::Float64>(value);
}

class CommandMaker {
public:
    CommandMaker(FuzzedDataProvider& input, Box2DServiceJSExtension& extension) : input(input), extension(extension) {}

    // Sends one command: mostly with arguments of the kinds it takes, sometimes with any arguments.
    void sendOne(int depth) {
        const size_t index = input.ConsumeIntegralInRange<size_t>(0, COMMAND_COUNT);
        const std::string name = index < COMMAND_COUNT ? COMMANDS[index].name : input.ConsumeRandomLengthString(16);
        Arguments arguments;
        if (index < COMMAND_COUNT && input.ConsumeIntegralInRange<int>(0, 7) != 0) {
            for (const char* kind = COMMANDS[index].kinds; *kind != '\0'; ++kind) {
                arguments.push_back(value(*kind, depth));
            }
        } else {
            const int count = input.ConsumeIntegralInRange<int>(0, 6);
            for (int i = 0; i < count; ++i) {
                arguments.push_back(anything(depth));
            }
        }
        core::SPError error;
        fuzz::answering([&] { extension.makeCall(name, arguments, error); });
    }

private:
    double real() {
        double value = 0;
        switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            value = pick(input, SPECIAL_REALS);
            break;
        case 1:
            value = input.ConsumeIntegralInRange<int>(-40, 40) / 8.0 *
                    std::pow(10.0, input.ConsumeIntegralInRange<int>(-46, 40));
            break;
        case 2:
            // One of the last reals again, or the float next to it: vertices that weld, edges of no length, hulls
            // of collinear points.
            if (used > 0) {
                value = recent[input.ConsumeIntegralInRange<size_t>(0, std::min(used, RECENT) - 1)];
                if (input.ConsumeBool()) {
                    value = std::nextafter(static_cast<float>(value), input.ConsumeBool() ? FLOAT_INF : -FLOAT_INF);
                }
                break;
            }
            [[fallthrough]];
        default:
            value = input.ConsumeIntegralInRange<int>(-40, 40) / 8.0;
            break;
        }
        recent[used++ % RECENT] = value;
        return value;
    }

    SPObject value(char kind, int depth) {
        switch (kind) {
        case 'I':
            return number(pick(input, IDS));
        case 'C':
            return number(pick(input, COUNTS));
        case 'R':
            return number(real());
        case 'B':
            return std::make_shared<core::Boolean>(input.ConsumeBool());
        case 'D':
            return definition(KEYS, depth);
        case 'P': {
            const core::SPDictionary point = std::make_shared<core::Dictionary>();
            point->put("x", number(real()));
            point->put("y", number(real()));
            return point;
        }
        case 'S':
            return definition(SHAPE_KEYS, depth);
        case 'T':
            return std::make_shared<core::String>(pick(input, SHAPE_TYPES));
        case 'V': {
            const core::SPArray vertices = std::make_shared<core::Array>();
            const int count = input.ConsumeIntegralInRange<int>(0, 20);
            for (int i = 0; i < count; ++i) {
                vertices->add(number(real()));
            }
            return vertices;
        }
        case 'L':
            return definition(FILTER_KEYS, depth);
        case 'F':
            return filter(depth);
        default:
            return SPObject();
        }
    }

    template <size_t N> SPObject definition(const Key (&keys)[N], int depth) {
        const core::SPDictionary dictionary = std::make_shared<core::Dictionary>();
        const int count = input.ConsumeIntegralInRange<int>(0, 8);
        for (int i = 0; i < count; ++i) {
            const Key& key = pick(input, keys);
            // Now and then a value of the wrong kind, or null.
            const SPObject entry = input.ConsumeIntegralInRange<int>(0, 15) == 0 ? anything(depth) : value(key.kind, depth);
            dictionary->put(key.name, entry);
        }
        return dictionary;
    }

    SPObject anything(int depth) {
        switch (input.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
            return number(real());
        case 1:
            return number(pick(input, IDS));
        case 2:
            return std::make_shared<core::Boolean>(input.ConsumeBool());
        case 3:
            return std::make_shared<core::String>(input.ConsumeRandomLengthString(8));
        case 4:
            return depth < 2 ? definition(KEYS, depth + 1) : SPObject();
        case 5:
            return std::make_shared<core::Array>();
        default:
            return SPObject();
        }
    }

    // A contact filter that answers yes, no or no flag, or fails, or sends a command itself from inside the step.
    SPObject filter(int depth) {
        return std::make_shared<core::Function>(
            [this, depth](const core::Function::Arguments&) -> SPObject {
                switch (input.ConsumeIntegralInRange<int>(0, 4)) {
                case 0:
                    return std::make_shared<core::Boolean>(true);
                case 1:
                    return std::make_shared<core::Boolean>(false);
                case 2:
                    return number(1);
                case 3:
                    QPLX_THROW(core::IllegalStateException, "the filter fails");
                default:
                    if (depth < 1) {
                        sendOne(depth + 1);
                    }
                    return std::make_shared<core::Boolean>(input.ConsumeBool());
                }
            },
            core::Function::AsyncFunctionWrapper());
    }

    static constexpr size_t RECENT = 8;

    FuzzedDataProvider& input;
    Box2DServiceJSExtension& extension;
    double recent[RECENT] = {};
    size_t used = 0;
};

testsupport::PublishedApplication* application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    // The answers of "step" and "getLastContacts" are script arrays: the script context is there, as in a game.
    application = new testsupport::PublishedApplication();
    (*application)->musicAndSound = std::make_shared<testsupport::CountingAudioSystem>();
    service::js::WebKitContext::getInstance()->initGlobalContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto extension = std::make_shared<Box2DServiceJSExtension>();
    extension->init(nullptr);
    CommandMaker maker(input, *extension);
    while (input.remaining_bytes() > 0) {
        maker.sendOne(0);
    }
    extension->extensionEnd();
    return 0;
}
