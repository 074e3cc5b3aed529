/*
 * Lets scripts drive the physics worlds by function name. init fills a table from the hash of each
 * name to a handler method, and must run before makeCall, which hashes the name it is given and
 * jumps to the handler found. A handler checks its arguments, unboxes them, calls the one
 * Box2DHelper and boxes the answer; arguments that do not fit are logged and answered with a null
 * object. World steps and contact lists go back in one float buffer that is shared and reused, so
 * a script has to read such a result before it makes the next call that fills the buffer.
 */
#include "com/tessarine/service/box2d/Box2DServiceJSExtension.h"

#include <cstring>
#include <limits>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/ClassRegistration.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/util/StringUtils.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

namespace {

using core::SPObject;
typedef std::vector<SPObject> Arguments;

/*
 Checks the count and kinds of the required arguments, one letter each:
 'N' any Number (ids, counts, reals), 'B' a Boolean, 'D' a Dictionary.
 Logs the parameters text and answers false when they do not fit.
*/
bool argumentsFit(const std::string& functionName, const Arguments& arguments, const char* kinds) {
    // The length of kinds is the number of required arguments. Extra arguments are accepted and
    // not looked at, which is what lets a handler take an optional one after them.
    const size_t count = std::strlen(kinds);
    bool fit = arguments.size() >= count;
    // Testing fit first keeps the loop from indexing past the end when there are too few
    // arguments, and stops it at the first mismatch.
    for (size_t i = 0; fit && i < count; ++i) {
        const SPObject& argument = arguments[i];
        switch (kinds[i]) {
        case 'B':
            // A dynamic cast of a null pointer gives null, so a null argument fails here as a
            // wrong type does.
            fit = std::dynamic_pointer_cast<core::Boolean>(argument) != nullptr;
            break;
        case 'D':
            fit = std::dynamic_pointer_cast<core::Dictionary>(argument) != nullptr;
            break;
        default:
            fit = std::dynamic_pointer_cast<core::Number>(argument) != nullptr;
            break;
        }
    }
    if (!fit) {
        QPLX_LOG_ERROR("Received incorrect parameters in function %s. Returning null", functionName);
    }
    return fit;
}

// The cast is unchecked and the index is not tested: call this only after argumentsFit has
// accepted an 'N' at that place. The same holds for real, and for dictionary with a 'D'.
int32 id(const Arguments& arguments, unsigned index) {
    return std::static_pointer_cast<core::Number>(arguments[index])->int32Value();
}

float real(const Arguments& arguments, unsigned index) {
    return std::static_pointer_cast<core::Number>(arguments[index])->float32Value();
}

bool flag(const Arguments& arguments, unsigned index) {
    // Reads a Boolean through core::Number, although the 'B' check proves only core::Boolean. This
    // relies on Boolean deriving from Number.
    return std::static_pointer_cast<core::Number>(arguments[index])->boolValue();
}

core::SPDictionary dictionary(const Arguments& arguments, unsigned index) {
    return std::static_pointer_cast<core::Dictionary>(arguments[index]);
}

// The optional wake flag: true unless a Boolean says otherwise.
bool wake(const Arguments& arguments, unsigned index) {
    // The index lies just past the letters given to argumentsFit, so this argument has not been
    // checked before and may be absent.
    return js::AbstractJavaScriptExtension::getCheckedDefaultValue<core::Boolean>(arguments, index,
                                                                                 core::Boolean(true))
        ->boolValue();
}

// Builds a new array on each call, so unlike the shared result buffer a script can keep the answer
// across later calls.
SPObject pair(const b2Vec2& value) {
    const core::SPArray answer = std::make_shared<core::Array>();
    answer->add(std::make_shared<core::Float32>(value.x));
    answer->add(std::make_shared<core::Float32>(value.y));
    return answer;
}

// A body's vector as [x, y]; [0, 0] when the body is not there.
SPObject answerVector(const std::string& functionName, const Arguments& arguments, Box2DHelper& helper,
                      bool (Box2DHelper::*getter)(int32, int32, b2Vec2&)) {
    if (!argumentsFit(functionName, arguments, "NN")) {
        return SPObject();
    }
    // This start value becomes the answer when the getter finds no body, as it then leaves value
    // alone. The getter's bool is dropped, so a script cannot tell a missing body from a true [0,
    // 0].
    b2Vec2 value(0, 0);
    (helper.*getter)(id(arguments, 0), id(arguments, 1), value);
    return pair(value);
}

} // namespace

Box2DServiceJSExtension::Box2DServiceJSExtension() = default;

// Takes the same two steps as extensionEnd, so the worlds go even when that was not called. If it
// was, the buffer is already null and resetting it does nothing.
Box2DServiceJSExtension::~Box2DServiceJSExtension() {
    resultBuffer.reset();
    worldHelper.clear();
}

// The handler table is left in place, so calls still dispatch afterwards; the next handler that
// needs the buffer allocates a new one.
void Box2DServiceJSExtension::extensionEnd() {
    resultBuffer.reset();
    worldHelper.clear();
}

std::string Box2DServiceJSExtension::getExtensionName() {
    return "QPLX_SRV_BOX2D";
}

uint32 Box2DServiceJSExtension::getVersionMajor() {
    return 0;
}

uint32 Box2DServiceJSExtension::getVersionMinor() {
    return 0;
}

uint32 Box2DServiceJSExtension::getVersionRevision() {
    return 3;
}

// Spells out the same numbers as the three getters above. They are separate literals, so a version
// change has to be made in both places.
std::string Box2DServiceJSExtension::getVersion() {
    return "0.0.3";
}

// Releases nothing: the worlds and the buffer live on until extensionEnd or the destructor.
void Box2DServiceJSExtension::end() {}

// Takes nothing from the context, as the handlers need only the helper this object holds.
void Box2DServiceJSExtension::dependenciesSolved(const core::framework::SPServiceContext&) {
    QPLX_LOG_DEBUG("dependenciesSolved");
}

// Hands out the live helper that the handlers use, not a copy. The reference is valid only as long
// as this extension exists.
Box2DHelper& Box2DServiceJSExtension::getWorldHelper() {
    return worldHelper;
}

// Each registered name adds one entry; init registers 40.
uint32 Box2DServiceJSExtension::getHandlerCount() const {
    return static_cast<uint32>(handlers.size());
}

void Box2DServiceJSExtension::registerHandler(const std::string& name, CommandHandler handler) {
    // Indexing creates an empty entry for a new hash, so a handler already there means that the
    // hash is taken. That happens when two names collide, but also when the same name is
    // registered twice, so running init again on the same object throws.
    CommandHandler& entry = handlers[core::util::murmurHash64(name.data(), static_cast<uint32>(name.size()))];
    if (entry) {
        QPLX_THROW(core::IllegalArgumentException, "Looks like two Box2D handlers produce the same hash");
    }
    entry = handler;
}

void Box2DServiceJSExtension::init(const core::framework::SPServiceContext&) {
// One token gives both the script name and the method name, so the two cannot drift apart. A new
// command needs its handler method and a line in this list; without the line makeCall reports it
// as unknown.
#define BOX2D_REGISTER(name) registerHandler(#name, &Box2DServiceJSExtension::Handler_##name)
    BOX2D_REGISTER(createWorld);
    BOX2D_REGISTER(createBody);
    BOX2D_REGISTER(createFixture);
    BOX2D_REGISTER(setBodyTransform);
    BOX2D_REGISTER(step);
    BOX2D_REGISTER(getLastContacts);
    BOX2D_REGISTER(deleteBody);
    BOX2D_REGISTER(deleteFixture);
    BOX2D_REGISTER(deleteWorld);
    BOX2D_REGISTER(setGravity);
    BOX2D_REGISTER(clearForces);
    BOX2D_REGISTER(setContinuous);
    BOX2D_REGISTER(setSensor);
    BOX2D_REGISTER(setDensity);
    BOX2D_REGISTER(setFriction);
    BOX2D_REGISTER(setRestitution);
    BOX2D_REGISTER(getObjectContacts);
    BOX2D_REGISTER(createDistanceJoint);
    BOX2D_REGISTER(createRevoluteJoint);
    BOX2D_REGISTER(destroyJoint);
    BOX2D_REGISTER(setLinearVelocity);
    BOX2D_REGISTER(getWorldCenter);
    BOX2D_REGISTER(getLocalCenter);
    BOX2D_REGISTER(getLinearVelocity);
    BOX2D_REGISTER(setAngularVelocity);
    BOX2D_REGISTER(getAngularVelocity);
    BOX2D_REGISTER(setActive);
    BOX2D_REGISTER(isAwake);
    BOX2D_REGISTER(setAwake);
    BOX2D_REGISTER(setLinearDamping);
    BOX2D_REGISTER(applyForceToCenter);
    BOX2D_REGISTER(applyForce);
    BOX2D_REGISTER(applyTorque);
    BOX2D_REGISTER(applyImpulse);
    BOX2D_REGISTER(setFixedRotation);
    BOX2D_REGISTER(setType);
    BOX2D_REGISTER(setContactFilter);
    BOX2D_REGISTER(getMass);
    BOX2D_REGISTER(setAngularDamping);
    BOX2D_REGISTER(setBullet);
#undef BOX2D_REGISTER
}

SPObject Box2DServiceJSExtension::makeCall(const std::string& functionName, const Arguments& arguments,
                                           core::SPError& error) {
    const auto found =
        handlers.find(core::util::murmurHash64(functionName.data(), static_cast<uint32>(functionName.size())));
    if (found == handlers.end()) {
        QPLX_LOG_ERROR("Unknown functionName in Box2D extension: %s", functionName);
        return SPObject();
    }
    // The name goes along because handlers put it in their error log. The handlers leave error
    // untouched, so a failure shows only in the log and in the answer.
    return (this->*(found->second))(functionName, arguments, error);
}

// Makes the buffer hold at least count floats. It never shrinks, and a replacement does not take
// over the old contents, so a caller must write its whole result after this call.
void Box2DServiceJSExtension::ensureResultBuffer(uint32 count) {
    if (resultBuffer && resultBuffer->getLength() >= count) {
        return;
    }
    resultBuffer.reset();
    // Half as much again is allocated so that a slowly growing world does not need a new buffer on
    // every step: 401 gives 601, enough for 150 bodies at 4 floats each plus 1. The 64-bit product
    // keeps count * 3 from wrapping.
    resultBuffer = js::JSTypedArrayWrapper<float>::New(static_cast<uint32>((static_cast<uint64>(count) * 3) / 2));
}

// The error parameter has no name because no handler uses it.
#define BOX2D_HANDLER(name)                                                                                            \
    SPObject Box2DServiceJSExtension::Handler_##name(const std::string& functionName, const Arguments& arguments,     \
                                                     core::SPError&)

BOX2D_HANDLER(createWorld) {
    if (!argumentsFit(functionName, arguments, "NNB")) {
        return SPObject();
    }
    // By the layout that step uses, 4 floats per body plus 1, this is room for 100 bodies.
    ensureResultBuffer(401);
    if (float* data = resultBuffer->getData()) {
        for (uint32 i = 0; i < 401; ++i) {
            // The buffer is shared by all worlds, so creating another world also overwrites a step
            // or contact result that a script still holds. Only the first 401 elements are filled;
            // a buffer that has grown keeps its old values behind them.
            data[i] = std::numeric_limits<float>::infinity();
        }
    }
    // The id is an int32 in value but boxed as Float64 here, as Int32 for bodies and joints and as
    // Int64 for fixtures. A refusal comes back as -1 in the same box, while null means that the
    // arguments did not fit.
    return std::make_shared<core::Float64>(
        worldHelper.createWorld(real(arguments, 0), real(arguments, 1), flag(arguments, 2)));
}

BOX2D_HANDLER(createBody) {
    if (!argumentsFit(functionName, arguments, "ND")) {
        return SPObject();
    }
    return std::make_shared<core::Int32>(worldHelper.createBody(id(arguments, 0), dictionary(arguments, 1)));
}

BOX2D_HANDLER(createFixture) {
    if (!argumentsFit(functionName, arguments, "NND")) {
        return SPObject();
    }
    return std::make_shared<core::Int64>(
        worldHelper.createFixture(id(arguments, 0), id(arguments, 1), dictionary(arguments, 2)));
}

BOX2D_HANDLER(setBodyTransform) {
    // Commands that only change something answer null in every case, so a script cannot tell
    // success from refusal by the answer.
    if (argumentsFit(functionName, arguments, "NNNNN")) {
        worldHelper.setBodyTransform(id(arguments, 0), id(arguments, 1), real(arguments, 2), real(arguments, 3),
                                     real(arguments, 4));
    }
    return SPObject();
}

BOX2D_HANDLER(step) {
    if (!argumentsFit(functionName, arguments, "NNNN")) {
        return SPObject();
    }
    const int32 worldId = id(arguments, 0);
    // A refused step does not end the handler: the states are written below all the same, so the
    // script gets the bodies as they stand.
    worldHelper.step(worldId, real(arguments, 1), id(arguments, 2), id(arguments, 3));
    // Sized before getData is called, because growing replaces the buffer and would leave an
    // earlier data pointer dangling. Ten bodies need 41 floats.
    ensureResultBuffer(4 * worldHelper.getBodyCount(worldId) + 1);
    worldHelper.writeBodyStates(worldId, resultBuffer->getData(), resultBuffer->getLength());
    // This is the shared buffer itself and is often longer than the result. Elements past the
    // bodies counted in the first one are left over from earlier calls and mean nothing.
    return resultBuffer;
}

BOX2D_HANDLER(getLastContacts) {
    if (!argumentsFit(functionName, arguments, "N")) {
        return SPObject();
    }
    // Points at the world's own list, so it is used up here, before anything can change or delete
    // that world.
    const std::vector<Box2DHelper::ContactInfo>* contacts = worldHelper.getLastContacts(id(arguments, 0));
    if (!contacts) {
        return SPObject();
    }
    // One float for the count and three per contact, so two contacts need 7. An empty list still
    // needs 1, for its count of 0.
    ensureResultBuffer(static_cast<uint32>(3 * contacts->size() + 1));
    float* data = resultBuffer->getData();
    if (data && resultBuffer->getLength() >= 3 * contacts->size() + 1) {
        uint32 index = 0;
        // The count comes first, then the two fixture ids and the touching flag of each contact:
        // one touching contact of fixtures 3 and 7 reads 1, 3, 7, 1. Ids travel as floats, which
        // hold whole numbers exactly up to 16777216.
        data[index++] = static_cast<float>(contacts->size());
        for (const Box2DHelper::ContactInfo& contact : *contacts) {
            data[index++] = static_cast<float>(contact.fixtureIdA);
            data[index++] = static_cast<float>(contact.fixtureIdB);
            data[index++] = contact.touching ? 1.0f : 0.0f;
        }
    }
    return resultBuffer;
}

BOX2D_HANDLER(deleteBody) {
    if (argumentsFit(functionName, arguments, "NN")) {
        worldHelper.deleteBody(id(arguments, 0), id(arguments, 1));
    }
    return SPObject();
}

BOX2D_HANDLER(deleteFixture) {
    if (argumentsFit(functionName, arguments, "NN")) {
        worldHelper.deleteFixture(id(arguments, 0), id(arguments, 1));
    }
    return SPObject();
}

BOX2D_HANDLER(deleteWorld) {
    if (argumentsFit(functionName, arguments, "N")) {
        worldHelper.deleteWorld(id(arguments, 0));
    }
    return SPObject();
}

BOX2D_HANDLER(setGravity) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setGravity(id(arguments, 0), real(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(clearForces) {
    if (argumentsFit(functionName, arguments, "N")) {
        worldHelper.clearForces(id(arguments, 0));
    }
    return SPObject();
}

BOX2D_HANDLER(setContinuous) {
    if (argumentsFit(functionName, arguments, "NB")) {
        worldHelper.setContinuous(id(arguments, 0), flag(arguments, 1));
    }
    return SPObject();
}

BOX2D_HANDLER(setSensor) {
    // The second argument is a fixture id here and in the density, friction and restitution
    // handlers below, not a body id as in most others.
    if (argumentsFit(functionName, arguments, "NNB")) {
        worldHelper.setSensor(id(arguments, 0), id(arguments, 1), flag(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setDensity) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setDensity(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setFriction) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setFriction(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setRestitution) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setRestitution(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(getObjectContacts) {
    if (!argumentsFit(functionName, arguments, "NN")) {
        return SPObject();
    }
    const core::SPArray answer = std::make_shared<core::Array>();
    // Ids are passed on as they come, repeats included: a body touching through two fixture pairs
    // is listed twice. With no contacts the script gets an empty array, not null.
    for (const int32 bodyId : worldHelper.getObjectContacts(id(arguments, 0), id(arguments, 1))) {
        answer->add(std::make_shared<core::Int32>(bodyId));
    }
    return answer;
}

BOX2D_HANDLER(createDistanceJoint) {
    if (!argumentsFit(functionName, arguments, "ND")) {
        return SPObject();
    }
    // Like createRevoluteJoint, answers an id that destroyJoint takes together with the same world
    // id.
    return std::make_shared<core::Int32>(worldHelper.createDistanceJoint(id(arguments, 0), dictionary(arguments, 1)));
}

BOX2D_HANDLER(createRevoluteJoint) {
    if (!argumentsFit(functionName, arguments, "ND")) {
        return SPObject();
    }
    return std::make_shared<core::Int32>(worldHelper.createRevoluteJoint(id(arguments, 0), dictionary(arguments, 1)));
}

BOX2D_HANDLER(destroyJoint) {
    if (argumentsFit(functionName, arguments, "NN")) {
        worldHelper.destroyJoint(id(arguments, 0), id(arguments, 1));
    }
    return SPObject();
}

BOX2D_HANDLER(setLinearVelocity) {
    if (argumentsFit(functionName, arguments, "NNNN")) {
        worldHelper.setLinearVelocity(id(arguments, 0), id(arguments, 1), real(arguments, 2), real(arguments, 3));
    }
    return SPObject();
}

BOX2D_HANDLER(getWorldCenter) {
    // The member pointer picks the value to read; answerVector does the checking and boxing for
    // all three vector getters.
    return answerVector(functionName, arguments, worldHelper, &Box2DHelper::getWorldCenter);
}

BOX2D_HANDLER(getLocalCenter) {
    return answerVector(functionName, arguments, worldHelper, &Box2DHelper::getLocalCenter);
}

BOX2D_HANDLER(getLinearVelocity) {
    return answerVector(functionName, arguments, worldHelper, &Box2DHelper::getLinearVelocity);
}

BOX2D_HANDLER(setAngularVelocity) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setAngularVelocity(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(getAngularVelocity) {
    if (!argumentsFit(functionName, arguments, "NN")) {
        return SPObject();
    }
    // A missing body gives 0, which looks the same as a body that does not turn.
    return std::make_shared<core::Float64>(worldHelper.getAngularVelocity(id(arguments, 0), id(arguments, 1)));
}

BOX2D_HANDLER(setActive) {
    if (argumentsFit(functionName, arguments, "NNB")) {
        worldHelper.setActive(id(arguments, 0), id(arguments, 1), flag(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(isAwake) {
    if (!argumentsFit(functionName, arguments, "NN")) {
        return SPObject();
    }
    // A missing body answers false, just as a sleeping one does.
    return std::make_shared<core::Boolean>(worldHelper.isAwake(id(arguments, 0), id(arguments, 1)));
}

BOX2D_HANDLER(setAwake) {
    if (argumentsFit(functionName, arguments, "NNB")) {
        worldHelper.setAwake(id(arguments, 0), id(arguments, 1), flag(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setLinearDamping) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setLinearDamping(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(applyForceToCenter) {
    // Only the four numbers are required. A fifth argument is the wake flag; a call with four
    // wakes the body.
    if (argumentsFit(functionName, arguments, "NNNN")) {
        worldHelper.applyForceToCenter(id(arguments, 0), id(arguments, 1), real(arguments, 2), real(arguments, 3),
                                       wake(arguments, 4));
    }
    return SPObject();
}

BOX2D_HANDLER(applyForce) {
    if (argumentsFit(functionName, arguments, "NNNNNN")) {
        // The order is world, body, force x and y, point x and y, then the optional wake flag.
        // applyImpulse takes the same order with an impulse in place of the force.
        worldHelper.applyForce(id(arguments, 0), id(arguments, 1), real(arguments, 2), real(arguments, 3),
                               real(arguments, 4), real(arguments, 5), wake(arguments, 6));
    }
    return SPObject();
}

BOX2D_HANDLER(applyTorque) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.applyTorque(id(arguments, 0), id(arguments, 1), real(arguments, 2), wake(arguments, 3));
    }
    return SPObject();
}

BOX2D_HANDLER(applyImpulse) {
    if (argumentsFit(functionName, arguments, "NNNNNN")) {
        worldHelper.applyImpulse(id(arguments, 0), id(arguments, 1), real(arguments, 2), real(arguments, 3),
                                 real(arguments, 4), real(arguments, 5), wake(arguments, 6));
    }
    return SPObject();
}

BOX2D_HANDLER(setFixedRotation) {
    if (argumentsFit(functionName, arguments, "NNB")) {
        worldHelper.setFixedRotation(id(arguments, 0), id(arguments, 1), flag(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setType) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        // The third argument is a type code, not an id; it goes through id only to be read as an
        // int32. The helper checks its range.
        worldHelper.setType(id(arguments, 0), id(arguments, 1), id(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setContactFilter) {
    // The count is tested by hand because the function at index 1 is fetched before argumentsFit
    // runs.
    if (arguments.size() < 2) {
        QPLX_LOG_ERROR("Received incorrect parameters in function %s. Returning null", functionName);
        return SPObject();
    }
    const core::SPFunction filter = getCheckedValue<core::Function>(arguments, "contactFilterFunction", 1);
    // argumentsFit has no letter for a Function, so it checks only the world id here; the filter
    // was fetched by type above.
    if (argumentsFit(functionName, arguments, "N")) {
        worldHelper.setContactFilter(id(arguments, 0), filter);
    }
    return SPObject();
}

BOX2D_HANDLER(getMass) {
    if (!argumentsFit(functionName, arguments, "NN")) {
        return SPObject();
    }
    // The mass is 0 without the body, so 0 alone does not prove that the body exists.
    return std::make_shared<core::Float64>(worldHelper.getMass(id(arguments, 0), id(arguments, 1)));
}

BOX2D_HANDLER(setAngularDamping) {
    if (argumentsFit(functionName, arguments, "NNN")) {
        worldHelper.setAngularDamping(id(arguments, 0), id(arguments, 1), real(arguments, 2));
    }
    return SPObject();
}

BOX2D_HANDLER(setBullet) {
    if (argumentsFit(functionName, arguments, "NNB")) {
        worldHelper.setBullet(id(arguments, 0), id(arguments, 1), flag(arguments, 2));
    }
    return SPObject();
}

#undef BOX2D_HANDLER

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

// Stands outside the namespaces and therefore names the class in full.
QPLX_REGISTER_CLASS(com::tessarine::service::box2d::Box2DServiceJSExtension);
