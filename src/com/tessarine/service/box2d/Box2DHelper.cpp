/*
 * Runs Box2D worlds for callers that know worlds, bodies, fixtures and joints by integer id. Each
 * world's entry holds the tables from id to Box2D pointer, and a table entry has to go whenever
 * Box2D frees the object behind it. A changing call looks up its ids, checks its numbers, makes
 * sure the world is not inside a step, and only then calls Box2D; changes that make Box2D
 * recompute a body's mass are first tried on a Box2DBodyMass. Bodies and fixtures carry their id
 * as user data, which is how contacts and the script filter get from pointers back to ids. A step
 * records the contacts that begin in it, to be read afterwards.
 */
#include "com/tessarine/service/box2d/Box2DHelper.h"

#include <cfloat>
#include <climits>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Logger.h"
#include "com/tessarine/core/Number.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/service/box2d/Box2DBodyMass.h"
#include "com/tessarine/service/box2d/Box2DInputCheck.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

namespace {

using core::Dictionary;
using core::Float64;
using core::SPDictionary;

// Fixture ids from here on log that the world is running out of them.
const int32 FIXTURE_ID_WARNING = INT_MAX - 21;

// The id rule: the table's size, counting up to the first id the table does not hold.
template <typename Table> int32 nextId(const Table& table) {
    // With ids 0, 1 and 2 in use and 1 deleted, the size is 2, which is taken, so the next id is
    // 3. With 2 deleted instead, 2 is given out again: an id from here can come back for a new
    // object.
    int32 id = static_cast<int32>(table.size());
    while (table.count(id) != 0) {
        ++id;
    }
    return id;
}

// A real under key when present: its value, or nullValue for a null value.
void readReal(const Dictionary& dictionary, const char* key, float nullValue, float& field) {
    // Without the key the field keeps what the caller put there, usually Box2D's own default.
    // Absent and null can therefore give different results.
    if (dictionary.hasKey(key)) {
        field = dictionary.getCheckedDefaultValue<Float64>(key, Float64(nullValue))->float32Value();
    }
}

// The same rule as readReal: an absent key leaves the field alone, a null value sets it to
// nullValue.
void readFlag(const Dictionary& dictionary, const char* key, bool nullValue, bool& field) {
    if (dictionary.hasKey(key)) {
        field = dictionary.getCheckedDefaultValue<core::Boolean>(key, core::Boolean(nullValue))->boolValue();
    }
}

// A point {x, y} under key when present and not null; an absent or null coordinate is 0.
void readPoint(const Dictionary& dictionary, const char* key, b2Vec2& field) {
    if (!dictionary.hasKey(key)) {
        return;
    }
    // A null point leaves the field as it was, but a point that is present sets both coordinates:
    // {x: 5} gives (5, 0).
    const SPDictionary point = dictionary.getCheckedValue<Dictionary>(key, false);
    if (point) {
        field.Set(point->getCheckedDefaultValue<Float64>("x", Float64(0))->float32Value(),
                  point->getCheckedDefaultValue<Float64>("y", Float64(0))->float32Value());
    }
}

// There is no test for the key here, unlike readReal, so an absent key gives the default too.
float realOr(const Dictionary& dictionary, const char* key, float nullValue) {
    return dictionary.getCheckedDefaultValue<Float64>(key, Float64(nullValue))->float32Value();
}

// The user data holds an id, not an address. Both directions go through the signed intptr_t, so
// the id comes back unchanged, negative numbers included.
int32 userId(uintptr_t pointer) {
    return static_cast<int32>(static_cast<intptr_t>(pointer));
}

uintptr_t userPointer(int32 id) {
    return static_cast<uintptr_t>(static_cast<intptr_t>(id));
}

// Records the contacts that begin during one step.
class B2Listener : public b2ContactListener {
public:
    // The vector belongs to the world's entry and must outlive the listener, which lives for one
    // step only.
    explicit B2Listener(std::vector<Box2DHelper::ContactInfo>* contacts) : contacts(contacts) {}
    // Ids are stored instead of pointers, so a record stays readable after its fixtures are
    // deleted. Records are appended as they come, with no search for duplicates.
    void BeginContact(b2Contact* contact) override {
        contacts->push_back({userId(contact->GetFixtureA()->GetUserData().pointer),
                             userId(contact->GetFixtureB()->GetUserData().pointer), contact->IsTouching()});
    }

private:
    std::vector<Box2DHelper::ContactInfo>* contacts;
};

// A script function deciding whether two fixtures collide.
class B2Filter : public b2ContactFilter {
public:
    explicit B2Filter(const core::SPFunction& function) : function(function) {}
    // This replaces Box2D's default rule and does not call it, so the category, mask and group
    // values of the fixtures have no effect in a world that uses this filter. The script function
    // gets the two fixture ids in the order Box2D passes the fixtures.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        core::Function::Arguments arguments;
        arguments.push_back(std::make_shared<core::Int32>(userId(fixtureA->GetUserData().pointer)));
        arguments.push_back(std::make_shared<core::Int32>(userId(fixtureB->GetUserData().pointer)));
        core::SPObject result;
        // An exception must not cross b2World::Step: it would leave the world locked for good.
        try {
            result = function->invokeSync(arguments);
        } catch (const std::exception& exception) {
            QPLX_LOG_ERROR_MODULE("js", "b2ContactFilter function failed: %s", exception.what());
        }
        // After an exception result is still null, so that case also lands in the fallback below:
        // both errors are logged and the pair collides.
        const core::SPBoolean answer = std::dynamic_pointer_cast<core::Boolean>(result);
        if (answer) {
            return answer->boolValue();
        }
        QPLX_LOG_ERROR_MODULE("js", "Error: b2ContactFilter function must return a bool value");
        return true;
    }

private:
    core::SPFunction function;
};

} // namespace

Box2DHelper::Box2DHelper() = default;

Box2DHelper::~Box2DHelper() {
    clear();
}

void Box2DHelper::clear() {
    // Each world is freed while its entry, and with it the filter the world points to, still
    // exists. Freeing a world also frees its bodies, fixtures and joints, so the pointers in the
    // tables must not be used between the two steps.
    for (auto& entry : worlds) {
        entry.second.world.reset();
    }
    worlds.clear();
}

// Logs nothing for an unknown id; callers that want a message write their own. The pointer is good
// until deleteWorld or clear erases the entry.
Box2DHelper::WorldInfo* Box2DHelper::findWorld(int32 worldId) {
    const auto found = worlds.find(worldId);
    return found == worlds.end() ? nullptr : &found->second;
}

// The script filter runs inside b2World::Step and may call back into this class; the stepping flag
// catches such a call before it reaches the locked world. False is also the answer for an unknown
// world, so it does not prove that the world exists.
bool Box2DHelper::refusedInStep(int32 worldId, const char* command) {
    const WorldInfo* info = findWorld(worldId);
    if (info && info->stepping) {
        QPLX_LOG_ERROR("Box2D world %d is locked inside step: %s refused", worldId, command);
        return true;
    }
    return false;
}

// Null means either an unknown world, which is not logged here, or a world inside its step, which
// is.
Box2DHelper::WorldInfo* Box2DHelper::changeableWorld(int32 worldId, const char* command) {
    WorldInfo* info = findWorld(worldId);
    return info && !refusedInStep(worldId, command) ? info : nullptr;
}

// An unknown body is passed over silently, because getBody does not log.
b2Body* Box2DHelper::changeableBody(int32 worldId, int32 bodyId, const char* command) {
    b2Body* body = getBody(worldId, bodyId);
    return body && !refusedInStep(worldId, command) ? body : nullptr;
}

// An unknown fixture is logged, by getFixture, unlike an unknown body in changeableBody.
b2Fixture* Box2DHelper::changeableFixture(int32 worldId, int32 fixtureId, const char* command) {
    b2Fixture* fixture = getFixture(worldId, fixtureId);
    return fixture && !refusedInStep(worldId, command) ? fixture : nullptr;
}

int32 Box2DHelper::createWorld(float gravityX, float gravityY, bool allowSleep) {
    if (!Box2DInputCheck::finite("createWorld", {gravityX, gravityY})) {
        return -1;
    }
    // The id is worked out before the entry is made, since the subscript below inserts it and
    // changes the table's size. The input check has already passed, so a refused call leaves no
    // empty entry. Ids start at 0, which is why failure is -1.
    const int32 id = nextId(worlds);
    WorldInfo& info = worlds[id];
    info.world.reset(new b2World(b2Vec2(gravityX, gravityY)));
    info.world->SetAllowSleeping(allowSleep);
    return id;
}

void Box2DHelper::deleteWorld(int32 worldId) {
    WorldInfo* info = changeableWorld(worldId, "deleteWorld");
    if (!info) {
        return;
    }
    // The world goes before its filter: Box2D holds the filter by plain pointer.
    info->world.reset();
    // This destroys what info points to, including the filter and the tables with their now dead
    // pointers, so info must not be used afterwards.
    worlds.erase(worldId);
}

// Everything is read and checked before the world is touched, so a return of -1 means that no body
// was made. The definition is dereferenced without a test and must not be null.
int32 Box2DHelper::createBody(int32 worldId, const core::SPDictionary& definition) {
    if (!findWorld(worldId)) {
        QPLX_LOG_ERROR("Can't create body because provided worldID %d doesn't exist", worldId);
        return -1;
    }
    b2BodyDef bodyDef;
    readPoint(*definition, "position", bodyDef.position);
    readPoint(*definition, "linearVelocity", bodyDef.linearVelocity);
    // The null values in this group equal Box2D's own defaults, so for a body an absent key and a
    // null value mean the same.
    readReal(*definition, "angle", 0, bodyDef.angle);
    readReal(*definition, "angularVelocity", 0, bodyDef.angularVelocity);
    readReal(*definition, "linearDamping", 0, bodyDef.linearDamping);
    readReal(*definition, "angularDamping", 0, bodyDef.angularDamping);
    readReal(*definition, "gravityScale", 1, bodyDef.gravityScale);
    readFlag(*definition, "allowSleep", true, bodyDef.allowSleep);
    readFlag(*definition, "awake", true, bodyDef.awake);
    readFlag(*definition, "fixedRotation", false, bodyDef.fixedRotation);
    readFlag(*definition, "bullet", false, bodyDef.bullet);
    readFlag(*definition, "active", true, bodyDef.enabled);
    // Without the key the body stays static, Box2D's default. A null type becomes -1 and is
    // refused like any other number outside 0 to 2.
    if (definition->hasKey("type")) {
        const core::SPNumber type = definition->getCheckedValue<core::Number>("type", false);
        const int32 typeValue = type ? type->int32Value() : -1;
        if (typeValue < b2_staticBody || typeValue > b2_dynamicBody) {
            QPLX_LOG_ERROR("Recieved unknown body type. Should be 0,1 or 2");
            return -1;
        }
        bodyDef.type = static_cast<b2BodyType>(typeValue);
    }
    // Box2D asserts that position, velocities and angle are finite and that damping is not below
    // 0, so bad numbers have to be stopped before CreateBody.
    if (!Box2DInputCheck::finite("createBody", {bodyDef.position.x, bodyDef.position.y, bodyDef.linearVelocity.x,
                                                bodyDef.linearVelocity.y, bodyDef.angle, bodyDef.angularVelocity,
                                                bodyDef.gravityScale}) ||
        !Box2DInputCheck::notNegative("createBody", "damping", {bodyDef.linearDamping, bodyDef.angularDamping})) {
        return -1;
    }
    WorldInfo* info = changeableWorld(worldId, "createBody");
    if (!info) {
        return -1;
    }
    // A new body has no fixture and so no mass to check; createFixture does that when shapes are
    // added.
    b2Body* body = info->world->CreateBody(&bodyDef);
    const int32 id = nextId(info->bodies);
    info->bodies[id] = body;
    // getObjectContacts reads this id back when the body turns up as the other side of a contact.
    body->GetUserData().pointer = userPointer(id);
    return id;
}

// Removes the table entries of the fixtures and joints that Box2D frees along with a body. It
// walks the body's own lists, so it has to run before DestroyBody, and it searches each table by
// pointer because a joint does not carry its id.
void Box2DHelper::forgetBodyParts(WorldInfo& info, b2Body* body) {
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        for (auto entry = info.fixtures.begin(); entry != info.fixtures.end(); ++entry) {
            if (entry->second == fixture) {
                info.fixtures.erase(entry);
                // The erased iterator must not be advanced. Leaving the loop is enough, since a
                // fixture is stored under one id only.
                break;
            }
        }
    }
    // A joint is in the lists of both its bodies but once in the table, so deleting either body
    // removes the entry.
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        for (auto entry = info.joints.begin(); entry != info.joints.end(); ++entry) {
            if (entry->second == edge->joint) {
                info.joints.erase(entry);
                break;
            }
        }
    }
}

void Box2DHelper::deleteBody(int32 worldId, int32 bodyId) {
    b2Body* body = changeableBody(worldId, bodyId, "deleteBody");
    if (!body) {
        return;
    }
    // The body was found in this world, so the lookup cannot be null here.
    WorldInfo& info = *findWorld(worldId);
    forgetBodyParts(info, body);
    info.world->DestroyBody(body);
    // From here on nextId may give this id to a new body.
    info.bodies.erase(bodyId);
}

// Builds a fixture definition from the dictionary, checks it, tries its effect on the body's mass
// and only then changes the world. On every path that returns -1 the body is left as it was.
int32 Box2DHelper::createFixture(int32 worldId, int32 bodyId, const core::SPDictionary& definition) {
    b2Body* body = getBody(worldId, bodyId);
    if (!body) {
        QPLX_LOG_ERROR("Error, object %d of world %d doesn't exist ", bodyId, worldId);
        return -1;
    }
    b2FixtureDef fixtureDef;
    // Absent and null differ here: without the keys Box2D's friction of 0.2 and density of 0 stay,
    // while null values give 0 and 1.
    readReal(*definition, "friction", 0, fixtureDef.friction);
    readReal(*definition, "restitution", 0, fixtureDef.restitution);
    readReal(*definition, "density", 1, fixtureDef.density);
    readFlag(*definition, "isSensor", false, fixtureDef.isSensor);

    const SPDictionary shapeDefinition = definition->getCheckedValue<Dictionary>("shape", false);
    if (!shapeDefinition) {
        QPLX_LOG_ERROR("Error, shape element not provided in fixture definition dictionary");
        return -1;
    }
    const core::SPString type = shapeDefinition->getCheckedValue<core::String>("type", false);
    if (!type) {
        QPLX_LOG_ERROR("Error, shape type not provided in fixture definition dictionary");
        return -1;
    }
    // The shapes are declared outside the branches because fixtureDef.shape points at one of them
    // until CreateFixture, which makes its own copy.
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    if (type->getText() == "circle") {
        // No centre is read, so a circle sits at the body's origin.
        circle.m_radius = realOr(*shapeDefinition, "radius", 1);
        if (!Box2DInputCheck::positive("createFixture", "the radius", {circle.m_radius}) ||
            !Box2DInputCheck::shapeCoordinates("createFixture", {circle.m_radius})) {
            return -1;
        }
        fixtureDef.shape = &circle;
    } else if (type->getText() == "box") {
        const float width = realOr(*shapeDefinition, "width", 1);
        const float height = realOr(*shapeDefinition, "height", 1);
        if (!Box2DInputCheck::box("createFixture", width, height)) {
            return -1;
        }
        // SetAsBox takes half sizes: width 2 and height 0.5 give a box 4 wide and 1 high, centred
        // on the body's origin.
        polygon.SetAsBox(width, height);
        fixtureDef.shape = &polygon;
    } else if (type->getText() == "edge") {
        const b2Vec2 p1(realOr(*shapeDefinition, "p1x", 0), realOr(*shapeDefinition, "p1y", 0));
        const b2Vec2 p2(realOr(*shapeDefinition, "p2x", 0), realOr(*shapeDefinition, "p2y", 0));
        if (!Box2DInputCheck::edge("createFixture", p1, p2)) {
            return -1;
        }
        // The edge collides from both sides. It has no area, so it adds no mass whatever its
        // density.
        edge.SetTwoSided(p1, p2);
        fixtureDef.shape = &edge;
    } else if (type->getText() == "polygon") {
        const core::SPArray coordinates = shapeDefinition->getCheckedValue<core::Array>("vertices", false);
        if (!coordinates) {
            QPLX_LOG_ERROR("Error, shape type doesn't include expected vertices element");
            return -1;
        }
        std::vector<b2Vec2> vertices;
        // The array is flat: x, y, x, y. Testing i + 1 drops an odd last value, so 7 numbers give
        // 3 vertices, and an empty array gives none.
        for (uint32 i = 0; i + 1 < coordinates->size(); i += 2) {
            const core::SPNumber x = std::dynamic_pointer_cast<core::Number>(coordinates->get(i));
            const core::SPNumber y = std::dynamic_pointer_cast<core::Number>(coordinates->get(i + 1));
            if (!x || !y) {
                QPLX_LOG_ERROR("Fixture definition vertex is not a number as expected");
                // Only this pair is dropped. Four pairs with one bad one go on as a triangle, and
                // the polygon check below judges what is left.
                continue;
            }
            vertices.push_back(b2Vec2(x->float32Value(), y->float32Value()));
        }
        // Set asserts on too few or too many points and on degenerate ones, so the check comes
        // first.
        if (!Box2DInputCheck::polygon("createFixture", vertices)) {
            return -1;
        }
        // Set stores the convex hull, so points inside it disappear and the order may change.
        polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
        fixtureDef.shape = &polygon;
    } else {
        QPLX_LOG_ERROR("Error, unknown shape type in fixture definition dictionary: %s", type->getText());
        return -1;
    }

    const SPDictionary filter = definition->getCheckedValue<Dictionary>("filter", false);
    if (filter) {
        // The cast keeps the low 16 bits: 65535 sets every bit, -1 does the same, and 65536
        // becomes 0. Without a filter dictionary Box2D's defaults stay, which are the same 1,
        // 65535 and 0 as used here for null values.
        fixtureDef.filter.categoryBits =
            static_cast<uint16>(filter->getCheckedDefaultValue<Float64>("categoryBits", Float64(1))->int32Value());
        fixtureDef.filter.maskBits =
            static_cast<uint16>(filter->getCheckedDefaultValue<Float64>("maskBits", Float64(65535))->int32Value());
        fixtureDef.filter.groupIndex =
            static_cast<int16>(filter->getCheckedDefaultValue<Float64>("groupIndex", Float64(0))->int32Value());
    }
    if (!Box2DInputCheck::finite("createFixture", {fixtureDef.friction, fixtureDef.restitution}) ||
        !Box2DInputCheck::density("createFixture", *fixtureDef.shape, fixtureDef.density)) {
        return -1;
    }
    // Box2D resets the body's mass when the new fixture has a density.
    if (fixtureDef.density > 0.0f) {
        Box2DBodyMass mass(*body);
        mass.addFixture(*fixtureDef.shape, fixtureDef.density);
        if (!mass.check("createFixture")) {
            return -1;
        }
    }
    WorldInfo* info = changeableWorld(worldId, "createFixture");
    if (!info) {
        return -1;
    }
    // Fixture ids come from a counter that only goes up, not from nextId, so the id of a deleted
    // fixture is not given out again in the same world. An old contact record therefore cannot
    // come to mean a newer fixture.
    const int32 id = info->nextFixtureId;
    // The last id given out is INT_MAX - 1. That call raises the counter to INT_MAX, and the next
    // one stops here, so the increment below cannot overflow.
    if (id == INT_MAX) {
        QPLX_LOG_ERROR("Box2D world %d has given out every fixture id: createFixture refused", worldId);
        return -1;
    }
    // The test is strict, so the message starts at INT_MAX - 20 and accompanies the last 20 ids.
    if (id > FIXTURE_ID_WARNING) {
        QPLX_LOG_ERROR("Approaching the maximum number of fixtures created in the life of a box2D world! (INT_MAX)");
    }
    // CreateFixture copies the definition, user data included, so the id has to be in it
    // beforehand.
    fixtureDef.userData.pointer = userPointer(id);
    info->fixtures[id] = body->CreateFixture(&fixtureDef);
    // The counter moves only once the fixture exists; refused calls use up no id.
    ++info->nextFixtureId;
    return id;
}

void Box2DHelper::deleteFixture(int32 worldId, int32 fixtureId) {
    WorldInfo* info = findWorld(worldId);
    // The table is asked directly instead of through getFixture, so an unknown id is ignored
    // without a message. The count test also keeps the subscript below from inserting a null
    // entry.
    if (!info || info->fixtures.count(fixtureId) == 0 || !changeableWorld(worldId, "deleteFixture")) {
        return;
    }
    b2Fixture* fixture = info->fixtures[fixtureId];
    // Removing a fixture can spoil the mass too: if a large shape goes and a tiny one far from the
    // origin stays, the inertia of the rest may cancel out. The fixture is then kept, in the body
    // and in the table.
    Box2DBodyMass mass(*fixture->GetBody());
    mass.removeFixture(*fixture);
    if (!mass.check("deleteFixture")) {
        return;
    }
    // The fixture is freed here, so the table entry is erased by id and the pointer is not used
    // again.
    fixture->GetBody()->DestroyFixture(fixture);
    info->fixtures.erase(fixtureId);
}

// Returns null without a message for an unknown world or body. There is no step test, so reading
// is possible from inside the filter function; changes go through changeableBody.
b2Body* Box2DHelper::getBody(int32 worldId, int32 bodyId) {
    WorldInfo* info = findWorld(worldId);
    if (!info) {
        return nullptr;
    }
    const auto found = info->bodies.find(bodyId);
    return found == info->bodies.end() ? nullptr : found->second;
}

// Unlike getBody this logs what is missing, so its callers need no message of their own.
b2Fixture* Box2DHelper::getFixture(int32 worldId, int32 fixtureId) {
    WorldInfo* info = findWorld(worldId);
    if (!info) {
        QPLX_LOG_ERROR("Error, worldID does not exist");
        return nullptr;
    }
    const auto found = info->fixtures.find(fixtureId);
    if (found == info->fixtures.end()) {
        QPLX_LOG_ERROR("Error, fixtureID does not exist");
        return nullptr;
    }
    return found->second;
}

// Makes no joint: it fills in the two bodies that every joint definition needs, for the callers
// that build a particular kind. The result is 0 or -1 and is not a joint id.
int32 Box2DHelper::createJoint(int32 worldId, b2JointDef& definition, const core::SPDictionary& dictionary) {
    const core::SPNumber bodyA = dictionary->getCheckedValue<core::Number>("bodyA", false);
    const core::SPNumber bodyB = dictionary->getCheckedValue<core::Number>("bodyB", false);
    if (!bodyA || !bodyB) {
        QPLX_LOG_ERROR(
            "CreateDistanceJoint received invalid bodyA or bodyB value in jointDef. They should be numbers");
        return -1;
    }
    // Both bodies are looked up in the same world, because a Box2D joint can only connect bodies
    // of one world.
    definition.bodyA = getBody(worldId, bodyA->int32Value());
    definition.bodyB = getBody(worldId, bodyB->int32Value());
    if (!definition.bodyA || !definition.bodyB) {
        QPLX_LOG_ERROR("Joint bodies %d and %d are not both bodies of world %d", bodyA->int32Value(),
                       bodyB->int32Value(), worldId);
        return -1;
    }
    // Box2D asserts that the bodies differ.
    if (definition.bodyA == definition.bodyB) {
        Box2DInputCheck::refuse("createJoint", "a joint needs two different bodies");
        return -1;
    }
    return 0;
}

int32 Box2DHelper::createDistanceJoint(int32 worldId, const core::SPDictionary& dictionary) {
    if (!findWorld(worldId)) {
        QPLX_LOG_ERROR("Invalid worldID value in createDistanceJoint: %d", worldId);
        return -1;
    }
    // The definition keeps Box2D's default for collideConnected, which is false, so the two joined
    // bodies do not collide with each other.
    b2DistanceJointDef definition;
    if (createJoint(worldId, definition, dictionary) < 0) {
        return -1;
    }
    // These start at 0 and stay there without their keys, which makes the joint rigid. A null
    // frequency reads as 1 and makes it a spring.
    float frequencyHz = 0;
    float dampingRatio = 0;
    readPoint(*dictionary, "localAnchorA", definition.localAnchorA);
    readPoint(*dictionary, "localAnchorB", definition.localAnchorB);
    readReal(*dictionary, "length", 1, definition.length);
    readReal(*dictionary, "frequencyHz", 1, frequencyHz);
    readReal(*dictionary, "dampingRatio", 1, dampingRatio);
    if (!Box2DInputCheck::finite("createDistanceJoint",
                                 {definition.localAnchorA.x, definition.localAnchorA.y, definition.localAnchorB.x,
                                  definition.localAnchorB.y, definition.length}) ||
        !Box2DInputCheck::notNegative("createDistanceJoint", "the frequency or damping ratio",
                                      {frequencyHz, dampingRatio})) {
        return -1;
    }
    WorldInfo* info = changeableWorld(worldId, "createDistanceJoint");
    if (!info) {
        return -1;
    }
    // Negative values were refused above, so the other branch means a frequency above 0. For a rod
    // the damping ratio has no effect.
    if (frequencyHz == 0) {
        // A rigid rod: the length cannot change.
        definition.minLength = definition.length;
        // Example for the spring below: a body of mass 2 tied to a static one at 1 Hz gets a
        // stiffness of 2 * (2 * pi)^2, about 79. Mass changes made later do not alter it.
        definition.maxLength = definition.length;
    } else {
        // A spring: its stiffness follows the bodies' masses as they are now.
        b2LinearStiffness(definition.stiffness, definition.damping, frequencyHz, dampingRatio, definition.bodyA,
                          definition.bodyB);
        // The widest range sets no hard limit, so only the spring pulls the bodies back towards
        // length.
        definition.minLength = 0;
        definition.maxLength = FLT_MAX;
    }
    // Joint ids follow nextId, so an id freed by destroyJoint or deleteBody can return.
    const int32 id = nextId(info->joints);
    info->joints[id] = info->world->CreateJoint(&definition);
    return id;
}

// Follows the same path as createDistanceJoint: world, bodies, numbers, step lock, then creation.
// A -1 means that no joint was made.
int32 Box2DHelper::createRevoluteJoint(int32 worldId, const core::SPDictionary& dictionary) {
    if (!findWorld(worldId)) {
        QPLX_LOG_ERROR("Invalid worldID value in createDistanceJoint: %d", worldId);
        return -1;
    }
    b2RevoluteJointDef definition;
    if (createJoint(worldId, definition, dictionary) < 0) {
        return -1;
    }
    readPoint(*dictionary, "localAnchorA", definition.localAnchorA);
    readPoint(*dictionary, "localAnchorB", definition.localAnchorB);
    readFlag(*dictionary, "enableLimit", false, definition.enableLimit);
    // Angles are in radians, and the limits count from the reference angle. With reference 0.5,
    // lower 0 and upper 1, body B may stand 0.5 to 1.5 ahead of body A.
    readReal(*dictionary, "referenceAngle", 0, definition.referenceAngle);
    readReal(*dictionary, "lowerAngle", 0, definition.lowerAngle);
    readReal(*dictionary, "upperAngle", 0, definition.upperAngle);
    readFlag(*dictionary, "enableMotor", false, definition.enableMotor);
    readReal(*dictionary, "maxMotorTorque", 0, definition.maxMotorTorque);
    readReal(*dictionary, "motorSpeed", 0, definition.motorSpeed);
    // The limit and motor values are checked even when their flags are off, since the joint stores
    // them anyway.
    if (!Box2DInputCheck::finite("createRevoluteJoint",
                                 {definition.localAnchorA.x, definition.localAnchorA.y, definition.localAnchorB.x,
                                  definition.localAnchorB.y, definition.referenceAngle, definition.lowerAngle,
                                  definition.upperAngle, definition.maxMotorTorque, definition.motorSpeed})) {
        return -1;
    }
    WorldInfo* info = changeableWorld(worldId, "createRevoluteJoint");
    if (!info) {
        return -1;
    }
    const int32 id = nextId(info->joints);
    info->joints[id] = info->world->CreateJoint(&definition);
    return id;
}

void Box2DHelper::destroyJoint(int32 worldId, int32 jointId) {
    WorldInfo* info = findWorld(worldId);
    if (!info) {
        QPLX_LOG_ERROR("Invalid worldID value in destroyJoint: %d", worldId);
        return;
    }
    // An unknown joint is reported before the step lock is tested, so a wrong id gives the same
    // message at any time.
    const auto found = info->joints.find(jointId);
    if (found == info->joints.end()) {
        QPLX_LOG_ERROR("Invalid jointID value in destroyJoint: %d", jointId);
        return;
    }
    if (!changeableWorld(worldId, "destroyJoint")) {
        return;
    }
    // The pointer is taken out first because erase makes the iterator invalid.
    b2Joint* joint = found->second;
    info->joints.erase(found);
    info->world->DestroyJoint(joint);
}

void Box2DHelper::step(int32 worldId, float timeStep, int32 velocityIterations, int32 positionIterations) {
    if (!findWorld(worldId)) {
        QPLX_LOG_ERROR("Box2DHelper::step received a world ID that doesn't exist: %d", worldId);
        return;
    }
    // A step started from the filter function of the same world is refused here as well.
    WorldInfo* info = changeableWorld(worldId, "step");
    if (!info || !Box2DInputCheck::timeStep("step", timeStep, info->inverseOfLastStep)) {
        return;
    }
    // Cleared only once the step is sure to run, so a refused step leaves the contacts of the
    // previous one readable.
    info->contacts.clear();
    // The listener is a local object and Box2D keeps a plain pointer to it, so it has to be taken
    // off again before this method returns.
    B2Listener listener(&info->contacts);
    info->world->SetContactListener(&listener);
    // The flag must cover the whole Step call, for that is when the filter function runs. Clearing
    // it relies on Step returning normally, which is why the filter catches exceptions itself.
    info->stepping = true;
    info->world->Step(timeStep, velocityIterations, positionIterations);
    info->stepping = false;
    info->world->SetContactListener(nullptr);
    // Mirrors the value Box2D keeps to scale stored impulses when the step length changes: after a
    // step of 0.02 it is 50, so a next step of 0.04 has the ratio 2. A step of 0 leaves it alone,
    // as in Box2D.
    if (timeStep > 0.0f) {
        info->inverseOfLastStep = 1.0f / timeStep;
    }
}

// Zero stands for an unknown world as well as an empty one.
uint32 Box2DHelper::getBodyCount(int32 worldId) {
    WorldInfo* info = findWorld(worldId);
    return info ? static_cast<uint32>(info->world->GetBodyCount()) : 0;
}

// Fills data with the body count and then id, x, y and angle for each body. Two bodies need 4 * 2
// + 1 = 9 floats; a shorter buffer gets nothing at all, not even the count.
void Box2DHelper::writeBodyStates(int32 worldId, float* data, uint32 length) {
    WorldInfo* info = findWorld(worldId);
    if (!info || !data || length < 4 * info->bodies.size() + 1) {
        return;
    }
    data[0] = static_cast<float>(info->bodies.size());
    uint32 index = 1;
    for (const auto& entry : info->bodies) {
        // This is the centre of mass, not the origin that setBodyTransform sets. The two differ
        // when the shapes are not balanced around the origin.
        const b2Vec2& centre = entry.second->GetWorldCenter();
        // The id travels as a float, which is exact for whole numbers up to 16777216.
        data[index++] = static_cast<float>(entry.first);
        data[index++] = centre.x;
        data[index++] = centre.y;
        data[index++] = entry.second->GetAngle();
    }
}

// Hands out the world's own list, not a copy: the next step clears and refills it, and deleteWorld
// ends it. A world that has not stepped yet gives an empty list, an unknown one null.
const std::vector<Box2DHelper::ContactInfo>* Box2DHelper::getLastContacts(int32 worldId) {
    WorldInfo* info = findWorld(worldId);
    if (!info) {
        QPLX_LOG_ERROR("Box2DHelper::getLastContacts received a world ID that doesn't exist: %d", worldId);
        return nullptr;
    }
    return &info->contacts;
}

// Gives the bodies touching this one now, as body ids, whereas getLastContacts lists fixture ids
// of contacts that began in a step. An unknown body gives an empty list.
std::vector<int32> Box2DHelper::getObjectContacts(int32 worldId, int32 bodyId) {
    std::vector<int32> ids;
    b2Body* body = getBody(worldId, bodyId);
    if (!body) {
        return ids;
    }
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        // Box2D also lists pairs whose bounding boxes merely overlap. There is one contact per
        // fixture pair, so a body touched by two fixtures appears twice.
        if (edge->contact->IsTouching()) {
            ids.push_back(userId(edge->other->GetUserData().pointer));
        }
    }
    return ids;
}

void Box2DHelper::setContactFilter(int32 worldId, const core::SPFunction& filter) {
    if (!findWorld(worldId)) {
        QPLX_LOG_ERROR("Error: Unknown box2d worldID %d", worldId);
        return;
    }
    // Replacing the filter inside the step would free the filter that is running.
    WorldInfo* info = changeableWorld(worldId, "setContactFilter");
    if (!info) {
        return;
    }
    // The world is pointed at the new filter before the assignment to info->contactFilter lets go
    // of the old one, so it does not hold a freed filter in between. The entry's shared pointer is
    // what keeps the filter alive.
    const std::shared_ptr<b2ContactFilter> contactFilter = std::make_shared<B2Filter>(filter);
    info->world->SetContactFilter(contactFilter.get());
    info->contactFilter = contactFilter;
}

// An unknown world is ignored without a message, as in the other setters that rely on
// changeableWorld alone.
void Box2DHelper::setGravity(int32 worldId, float x, float y) {
    WorldInfo* info = changeableWorld(worldId, "setGravity");
    if (info && Box2DInputCheck::finite("setGravity", {x, y})) {
        info->world->SetGravity(b2Vec2(x, y));
    }
}

// Continuous physics keeps fast bodies from passing through thin static shapes within one step.
void Box2DHelper::setContinuous(int32 worldId, bool flag) {
    WorldInfo* info = changeableWorld(worldId, "setContinuous");
    if (info) {
        info->world->SetContinuousPhysics(flag);
    }
}

// Box2D drops applied forces after each step by default, so this matters for forces applied since
// the last one.
void Box2DHelper::clearForces(int32 worldId) {
    WorldInfo* info = changeableWorld(worldId, "clearForces");
    if (info) {
        info->world->ClearForces();
    }
}

void Box2DHelper::setBodyTransform(int32 worldId, int32 bodyId, float x, float y, float angle) {
    b2Body* body = changeableBody(worldId, bodyId, "setBodyTransform");
    if (body && Box2DInputCheck::finite("setBodyTransform", {x, y, angle})) {
        // The position is that of the body's origin and the angle is in radians. The velocity is
        // kept.
        body->SetTransform(b2Vec2(x, y), angle);
    }
}

void Box2DHelper::setLinearVelocity(int32 worldId, int32 bodyId, float x, float y) {
    b2Body* body = changeableBody(worldId, bodyId, "setLinearVelocity");
    if (body && Box2DInputCheck::finite("setLinearVelocity", {x, y})) {
        // This is the velocity of the centre of mass. Box2D ignores it for static bodies, and a
        // velocity other than 0 wakes the body.
        body->SetLinearVelocity(b2Vec2(x, y));
    }
}

// The result tells whether the body exists; if not, value is left untouched. The two getters below
// work the same way.
bool Box2DHelper::getWorldCenter(int32 worldId, int32 bodyId, b2Vec2& value) {
    b2Body* body = getBody(worldId, bodyId);
    if (body) {
        value = body->GetWorldCenter();
    }
    return body != nullptr;
}

bool Box2DHelper::getLocalCenter(int32 worldId, int32 bodyId, b2Vec2& value) {
    b2Body* body = getBody(worldId, bodyId);
    if (body) {
        // Measured from the body's origin in its own frame, so it does not change as the body
        // moves.
        value = body->GetLocalCenter();
    }
    return body != nullptr;
}

bool Box2DHelper::getLinearVelocity(int32 worldId, int32 bodyId, b2Vec2& value) {
    b2Body* body = getBody(worldId, bodyId);
    if (body) {
        value = body->GetLinearVelocity();
    }
    return body != nullptr;
}

void Box2DHelper::setAngularVelocity(int32 worldId, int32 bodyId, float velocity) {
    b2Body* body = changeableBody(worldId, bodyId, "setAngularVelocity");
    if (body && Box2DInputCheck::finite("setAngularVelocity", {velocity})) {
        body->SetAngularVelocity(velocity);
    }
}

// A body that is not turning and an unknown one both give 0.
float Box2DHelper::getAngularVelocity(int32 worldId, int32 bodyId) {
    b2Body* body = getBody(worldId, bodyId);
    return body ? body->GetAngularVelocity() : 0.0f;
}

void Box2DHelper::setActive(int32 worldId, int32 bodyId, bool flag) {
    b2Body* body = changeableBody(worldId, bodyId, "setActive");
    if (body) {
        // A disabled body leaves the simulation and loses its contacts but keeps its fixtures, so
        // the ids in the table stay good.
        body->SetEnabled(flag);
    }
}

bool Box2DHelper::isAwake(int32 worldId, int32 bodyId) {
    b2Body* body = getBody(worldId, bodyId);
    return body ? body->IsAwake() : false;
}

void Box2DHelper::setAwake(int32 worldId, int32 bodyId, bool flag) {
    b2Body* body = changeableBody(worldId, bodyId, "setAwake");
    if (body) {
        // Putting a body to sleep also sets its velocities to 0 and drops the forces gathered so
        // far.
        body->SetAwake(flag);
    }
}

void Box2DHelper::setLinearDamping(int32 worldId, int32 bodyId, float damping) {
    b2Body* body = changeableBody(worldId, bodyId, "setLinearDamping");
    if (body && Box2DInputCheck::notNegative("setLinearDamping", "damping", {damping})) {
        // Box2D divides the velocity by 1 + step * damping: with damping 1 and a step of 0.1, a
        // speed of 10 falls to about 9.09.
        body->SetLinearDamping(damping);
    }
}

void Box2DHelper::applyForceToCenter(int32 worldId, int32 bodyId, float forceX, float forceY, bool wake) {
    b2Body* body = changeableBody(worldId, bodyId, "applyForceToCenter");
    if (body && Box2DInputCheck::finite("applyForceToCenter", {forceX, forceY})) {
        // Forces add up until the next step and act on dynamic bodies only. With wake false, a
        // sleeping body ignores the call.
        body->ApplyForceToCenter(b2Vec2(forceX, forceY), wake);
    }
}

void Box2DHelper::applyForce(int32 worldId, int32 bodyId, float forceX, float forceY, float pointX, float pointY,
                             bool wake) {
    b2Body* body = changeableBody(worldId, bodyId, "applyForce");
    if (body && Box2DInputCheck::finite("applyForce", {forceX, forceY, pointX, pointY})) {
        // The point is in world coordinates. A force of (0, 10) acting 2 to the right of the
        // centre of mass also adds a torque of 20.
        body->ApplyForce(b2Vec2(forceX, forceY), b2Vec2(pointX, pointY), wake);
    }
}

void Box2DHelper::applyTorque(int32 worldId, int32 bodyId, float torque, bool wake) {
    b2Body* body = changeableBody(worldId, bodyId, "applyTorque");
    if (body && Box2DInputCheck::finite("applyTorque", {torque})) {
        body->ApplyTorque(torque, wake);
    }
}

void Box2DHelper::applyImpulse(int32 worldId, int32 bodyId, float impulseX, float impulseY, float pointX,
                               float pointY, bool wake) {
    b2Body* body = changeableBody(worldId, bodyId, "applyImpulse");
    if (body && Box2DInputCheck::finite("applyImpulse", {impulseX, impulseY, pointX, pointY})) {
        // An impulse changes the velocity at once, without waiting for a step: 6 on a body of mass
        // 2 adds a speed of 3.
        body->ApplyLinearImpulse(b2Vec2(impulseX, impulseY), b2Vec2(pointX, pointY), wake);
    }
}

void Box2DHelper::setFixedRotation(int32 worldId, int32 bodyId, bool flag) {
    b2Body* body = changeableBody(worldId, bodyId, "setFixedRotation");
    if (!body) {
        return;
    }
    // Allowing rotation again brings the inertia back into the mass data, which is where it can
    // cancel out. With the flag set that test is skipped and only the mass and centre can cause a
    // refusal.
    Box2DBodyMass mass(*body);
    mass.setFixedRotation(flag);
    if (mass.check("setFixedRotation")) {
        body->SetFixedRotation(flag);
    }
}

void Box2DHelper::setType(int32 worldId, int32 bodyId, int32 type) {
    b2Body* body = changeableBody(worldId, bodyId, "setType");
    if (!body) {
        return;
    }
    if (type < b2_staticBody || type > b2_dynamicBody) {
        QPLX_LOG_ERROR("Recieved unknown body type. Should be 0,1 or 2");
        return;
    }
    // Turning a body dynamic gives it a mass from its fixtures, so that is the change that can be
    // refused. For static and kinematic types check answers true at once.
    Box2DBodyMass mass(*body);
    mass.setType(static_cast<b2BodyType>(type));
    if (mass.check("setType")) {
        body->SetType(static_cast<b2BodyType>(type));
    }
}

// Static and kinematic bodies have mass 0 in Box2D, the same answer as for an unknown body.
float Box2DHelper::getMass(int32 worldId, int32 bodyId) {
    b2Body* body = getBody(worldId, bodyId);
    return body ? body->GetMass() : 0.0f;
}

void Box2DHelper::setAngularDamping(int32 worldId, int32 bodyId, float damping) {
    b2Body* body = changeableBody(worldId, bodyId, "setAngularDamping");
    if (body && Box2DInputCheck::notNegative("setAngularDamping", "damping", {damping})) {
        body->SetAngularDamping(damping);
    }
}

void Box2DHelper::setBullet(int32 worldId, int32 bodyId, bool flag) {
    b2Body* body = changeableBody(worldId, bodyId, "setBullet");
    if (body) {
        // A bullet is also checked continuously against other moving bodies, at extra cost per
        // step.
        body->SetBullet(flag);
    }
}

void Box2DHelper::setSensor(int32 worldId, int32 fixtureId, bool flag) {
    b2Fixture* fixture = changeableFixture(worldId, fixtureId, "setSensor");
    if (fixture) {
        // A sensor still reports contacts but does not push other bodies away.
        fixture->SetSensor(flag);
    }
}

void Box2DHelper::setDensity(int32 worldId, int32 fixtureId, float density) {
    b2Fixture* fixture = changeableFixture(worldId, fixtureId, "setDensity");
    if (!fixture || !Box2DInputCheck::density("setDensity", *fixture->GetShape(), density)) {
        return;
    }
    // Box2D only stores the density; the body's next mass reset uses it.
    Box2DBodyMass mass(*fixture->GetBody());
    // Checked now although the mass does not change yet: a bad density, once stored, would make a
    // later deleteFixture or setType fail instead. Until such a reset getMass gives the old mass.
    mass.setDensity(*fixture, density);
    if (mass.check("setDensity")) {
        fixture->SetDensity(density);
    }
}

void Box2DHelper::setFriction(int32 worldId, int32 fixtureId, float friction) {
    b2Fixture* fixture = changeableFixture(worldId, fixtureId, "setFriction");
    if (fixture && Box2DInputCheck::finite("setFriction", {friction})) {
        // Contacts that already exist keep the friction they were made with; the new value counts
        // for later ones.
        fixture->SetFriction(friction);
    }
}

void Box2DHelper::setRestitution(int32 worldId, int32 fixtureId, float restitution) {
    b2Fixture* fixture = changeableFixture(worldId, fixtureId, "setRestitution");
    if (fixture && Box2DInputCheck::finite("setRestitution", {restitution})) {
        // As with friction, existing contacts keep their old value.
        fixture->SetRestitution(restitution);
    }
}

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com
