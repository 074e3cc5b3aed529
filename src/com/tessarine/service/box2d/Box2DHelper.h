#ifndef COM_TESSARINE_SERVICE_BOX2D_BOX2DHELPER_H
#define COM_TESSARINE_SERVICE_BOX2D_BOX2DHELPER_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

#include <box2d/box2d.h>

#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Function.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

/*!
 @class Box2DHelper
 The physics worlds of one game, each under an int id with its tables of
 bodies, joints and fixtures by id. Scripts never see Box2D objects: every
 operation takes ids, and reals go to Box2D as they come (no scale).

 Box2D aborts the process on a broken precondition, so every operation that
 reaches Box2D checks its values first (finite reals, shapes Box2D accepts
 with bounded coordinates and an area, damping and density not negative,
 densities that give a usable mass, two distinct joint bodies, time steps
 whose inverse and ratio to the last step are finite) and refuses
 with an ERROR log and its failure answer instead. So does every operation
 after which Box2D would recompute a dynamic body's mass (adding or
 removing a fixture, a new density, type or fixed-rotation flag) when that
 mass would stop Box2D or not be finite (Box2DBodyMass). While a world runs its
 step (its contact filter is being called), every operation that would
 change that world is refused with an ERROR log; reads and other worlds work.
 Main thread only.
*/
class Box2DHelper {
public:
    /*! A contact that began during a world's last step, by fixture ids. */
    struct ContactInfo {
        int32 fixtureIdA;
        int32 fixtureIdB;
        bool touching;
    };

    /*! One world and its id tables. Owned by the world table; never copied. */
    struct WorldInfo {
        std::unique_ptr<b2World> world;
        std::map<int32, b2Body*> bodies;
        std::map<int32, b2Joint*> joints;
        std::map<int32, b2Fixture*> fixtures;
        std::shared_ptr<b2ContactFilter> contactFilter;
        std::vector<ContactInfo> contacts;
        int32 nextFixtureId = 1;
        // True while b2World::Step runs: the world must not be changed then.
        bool stepping = false;
        // The inverse of the last time step above 0 (0 before any), which Box2D keeps to start the next step.
        float inverseOfLastStep = 0.0f;
    };

    Box2DHelper();
    ~Box2DHelper();
    Box2DHelper(const Box2DHelper&) = delete;
    Box2DHelper& operator=(const Box2DHelper&) = delete;

    /*! Destroys every world with its filter; world ids start again from 0. */
    void clear();

    /*! The world's record, or null. */
    WorldInfo* findWorld(int32 worldId);

    /*! A new world; answers its id (the table's size, counting up to a free id). -1 for non-finite gravity. */
    int32 createWorld(float gravityX, float gravityY, bool allowSleep);
    void deleteWorld(int32 worldId);
    /*! The new body's id, or -1 (logged). */
    int32 createBody(int32 worldId, const core::SPDictionary& definition);
    void deleteBody(int32 worldId, int32 bodyId);
    /*! The new fixture's id (from 1, never given twice in a world), or -1 (logged). */
    int32 createFixture(int32 worldId, int32 bodyId, const core::SPDictionary& definition);
    void deleteFixture(int32 worldId, int32 fixtureId);

    /*! The body, or null; logs nothing. */
    b2Body* getBody(int32 worldId, int32 bodyId);
    /*! The fixture, or null after the log "Error, worldID does not exist" or "Error, fixtureID does not exist". */
    b2Fixture* getFixture(int32 worldId, int32 fixtureId);

    /*! The new joint's id, or -1 (logged). */
    int32 createDistanceJoint(int32 worldId, const core::SPDictionary& definition);
    int32 createRevoluteJoint(int32 worldId, const core::SPDictionary& definition);
    void destroyJoint(int32 worldId, int32 jointId);

    /*!
     Steps the world, recording the contacts that begin; logs a missing world
     and refuses a time step Box2D cannot take (Box2DInputCheck::timeStep).
    */
    void step(int32 worldId, float timeStep, int32 velocityIterations, int32 positionIterations);
    /*! Box2D's body count of the world; 0 without the world. */
    uint32 getBodyCount(int32 worldId);
    /*! Writes the body table's size, then id, centre x, centre y, angle per body; needs 4n + 1 elements. */
    void writeBodyStates(int32 worldId, float* data, uint32 length);
    /*! The contacts of the world's last step, or null (logged) without the world. */
    const std::vector<ContactInfo>* getLastContacts(int32 worldId);
    /*! The body ids of the bodies touching the body, once per touching fixture pair. */
    std::vector<int32> getObjectContacts(int32 worldId, int32 bodyId);
    /*! Installs filter as the world's contact filter, replacing the one there. */
    void setContactFilter(int32 worldId, const core::SPFunction& filter);

    void setGravity(int32 worldId, float x, float y);
    void setContinuous(int32 worldId, bool flag);
    void clearForces(int32 worldId);

    void setBodyTransform(int32 worldId, int32 bodyId, float x, float y, float angle);
    void setLinearVelocity(int32 worldId, int32 bodyId, float x, float y);
    /*! The three vector getters answer false, leaving value alone, without the body. */
    bool getWorldCenter(int32 worldId, int32 bodyId, b2Vec2& value);
    bool getLocalCenter(int32 worldId, int32 bodyId, b2Vec2& value);
    bool getLinearVelocity(int32 worldId, int32 bodyId, b2Vec2& value);
    void setAngularVelocity(int32 worldId, int32 bodyId, float velocity);
    /*! 0 without the body. */
    float getAngularVelocity(int32 worldId, int32 bodyId);
    void setActive(int32 worldId, int32 bodyId, bool flag);
    /*! false without the body. */
    bool isAwake(int32 worldId, int32 bodyId);
    void setAwake(int32 worldId, int32 bodyId, bool flag);
    void setLinearDamping(int32 worldId, int32 bodyId, float damping);
    void applyForceToCenter(int32 worldId, int32 bodyId, float forceX, float forceY, bool wake);
    void applyForce(int32 worldId, int32 bodyId, float forceX, float forceY, float pointX, float pointY, bool wake);
    void applyTorque(int32 worldId, int32 bodyId, float torque, bool wake);
    void applyImpulse(int32 worldId, int32 bodyId, float impulseX, float impulseY, float pointX, float pointY,
                      bool wake);
    void setFixedRotation(int32 worldId, int32 bodyId, bool flag);
    /*! Refuses (logged) a type other than 0 static, 1 kinematic, 2 dynamic. */
    void setType(int32 worldId, int32 bodyId, int32 type);
    /*! 0 without the body. */
    float getMass(int32 worldId, int32 bodyId);
    void setAngularDamping(int32 worldId, int32 bodyId, float damping);
    void setBullet(int32 worldId, int32 bodyId, bool flag);

    void setSensor(int32 worldId, int32 fixtureId, bool flag);
    void setDensity(int32 worldId, int32 fixtureId, float density);
    void setFriction(int32 worldId, int32 fixtureId, float friction);
    void setRestitution(int32 worldId, int32 fixtureId, float restitution);

private:
    // True, after the log, when the world is there and inside its step: command must not change it.
    bool refusedInStep(int32 worldId, const char* command);
    // The world when it is there and not inside its step; logs the refusal of command when it is stepping.
    WorldInfo* changeableWorld(int32 worldId, const char* command);
    // The body when it is there and its world may change.
    b2Body* changeableBody(int32 worldId, int32 bodyId, const char* command);
    // The fixture when it is there (getFixture's logs) and its world may change.
    b2Fixture* changeableFixture(int32 worldId, int32 fixtureId, const char* command);
    int32 createJoint(int32 worldId, b2JointDef& definition, const core::SPDictionary& dictionary);
    void forgetBodyParts(WorldInfo& info, b2Body* body);

    std::map<int32, WorldInfo> worlds;
};

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
