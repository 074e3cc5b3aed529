/*
 * Takes a snapshot of what decides a Box2D body's mass, lets the caller apply a planned change to
 * the copy, and works out whether the result is usable. The constructor fills the snapshot, the
 * other calls edit it, and check comes last and does the sums. The body itself is only read, so a
 * refused change leaves nothing to undo.
 */
#include "com/tessarine/service/box2d/Box2DBodyMass.h"

#include <algorithm>
#include <cmath>

#include "com/tessarine/service/box2d/Box2DInputCheck.h"

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

Box2DBodyMass::Box2DBodyMass(const b2Body& body) : type(body.GetType()), fixedRotation(body.IsFixedRotation()) {
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        parts.push_back({fixture, fixture->GetShape(), fixture->GetDensity()});
    }
}

void Box2DBodyMass::addFixture(const b2Shape& shape, float density) {
    // Float sums depend on their order, so the new part goes first. Its null fixture keeps
    // removeFixture and setDensity, which match by address, from touching it.
    parts.insert(parts.begin(), {nullptr, &shape, density});
}

void Box2DBodyMass::removeFixture(const b2Fixture& fixture) {
    parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const Part& part) { return part.fixture == &fixture; }),
                parts.end());
}

void Box2DBodyMass::setDensity(const b2Fixture& fixture, float density) {
    for (Part& part : parts) {
        if (part.fixture == &fixture) {
            part.density = density;
        }
    }
}

void Box2DBodyMass::setType(b2BodyType type) {
    this->type = type;
}

void Box2DBodyMass::setFixedRotation(bool flag) {
    fixedRotation = flag;
}

bool Box2DBodyMass::check(const char* command) const {
    if (type != b2_dynamicBody) {
        return true;
    }
    // b2Body::ResetMassData, step by step.
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 localCenter = b2Vec2_zero;
    for (const Part& part : parts) {
        if (part.density == 0.0f) {
            continue;
        }
        b2MassData data;
        part.shape->ComputeMass(&data, part.density);
        mass += data.mass;
        localCenter += data.mass * data.center;
        inertia += data.I;
    }
    float inverseMass = 0.0f;
    if (mass > 0.0f) {
        inverseMass = 1.0f / mass;
        localCenter *= inverseMass;
    }
    bool rotates = false;
    float inverseInertia = 0.0f;
    if (inertia > 0.0f && !fixedRotation) {
        inertia -= mass * b2Dot(localCenter, localCenter);
        // The negated test refuses NaN as well. With mass 0.01 centred 1000 from the origin both
        // terms are near 10000, where floats lie about 0.001 apart, so a smaller inertia of the
        // shape itself is lost.
        if (!(inertia > 0.0f)) {
            return Box2DInputCheck::refuse(command, "the body's rotational inertia about its centre of mass "
                                                    "cancels out in float");
        }
        inverseInertia = 1.0f / inertia;
        rotates = true;
    }
    // A mass of 1e-39 is finite but its inverse overflows to infinity, so both are tested.
    const bool finite = std::isfinite(mass) && std::isfinite(inverseMass) && std::isfinite(localCenter.x) &&
                        std::isfinite(localCenter.y) &&
                        (!rotates || (std::isfinite(inertia) && std::isfinite(inverseInertia)));
    if (!finite) {
        return Box2DInputCheck::refuse(command, "the body's mass is too small or too large for Box2D");
    }
    return true;
}

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com
