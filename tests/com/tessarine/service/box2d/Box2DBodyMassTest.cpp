#include "com/tessarine/service/box2d/Box2DBodyMass.h"

#include <gtest/gtest.h>

#include <string>

#include "com/tessarine/service/box2d/Box2DInputCheck.h"

using com::tessarine::service::box2d::Box2DBodyMass;

namespace {

// A dynamic body at the origin of a new world.
struct DynamicBody {
    DynamicBody() : world(b2Vec2(0.0f, -10.0f)) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        body = world.CreateBody(&definition);
    }

    b2World world;
    b2Body* body;
};

// A 1 x 1 square whose lower left corner is at (distance, distance).
b2PolygonShape squareAt(float distance) {
    const b2Vec2 corners[4] = {{distance, distance}, {distance + 1.0f, distance}, {distance + 1.0f, distance + 1.0f},
                               {distance, distance + 1.0f}};
    b2PolygonShape square;
    square.Set(corners, 4);
    return square;
}

// The further a small shape lies from its body's origin, the more of its inertia about its centre of mass is lost
// to round-off, until Box2D finds none left and stops the process. The check refuses exactly those Box2D stops on:
// past the point where the round-off takes over, whether a distance is refused depends on the last bits of the
// arithmetic, so distances on both sides of it, and within it, are tried.
TEST(Box2DBodyMassTest, RefusesAFixtureExactlyWhenBox2DWouldStopOnTheBodysMass) {
    int refused = 0;
    int taken = 0;
    for (float distance = 500.0f; distance < 40000.0f; distance *= 1.37f) {
        SCOPED_TRACE("a square " + std::to_string(distance) + " from its body's origin");
        DynamicBody dynamic;
        const b2PolygonShape square = squareAt(distance);
        Box2DBodyMass mass(*dynamic.body);
        mass.addFixture(square, 1.0f);
        if (mass.check("createFixture")) {
            ++taken;
            dynamic.body->CreateFixture(&square, 1.0f);
            EXPECT_GT(dynamic.body->GetInertia(), 0.0f);
        } else {
            ++refused;
            EXPECT_DEATH(dynamic.body->CreateFixture(&square, 1.0f), "m_I > 0");
        }
    }
    EXPECT_GT(refused, 2);
    EXPECT_GT(taken, 2);
}

// The same body mass after each change that makes Box2D compute it again.
TEST(Box2DBodyMassTest, FollowsEveryChangeThatResetsTheMass) {
    DynamicBody dynamic;
    b2PolygonShape large;
    large.SetAsBox(100.0f, 100.0f);
    b2Fixture* largeFixture = dynamic.body->CreateFixture(&large, 1.0f);
    const b2PolygonShape far = squareAt(1e4f);
    b2Fixture* farFixture = dynamic.body->CreateFixture(&far, 1.0f);
    EXPECT_TRUE(Box2DBodyMass(*dynamic.body).check("now"));

    Box2DBodyMass removed(*dynamic.body);
    removed.removeFixture(*largeFixture);
    EXPECT_FALSE(removed.check("deleteFixture"));

    Box2DBodyMass lighter(*dynamic.body);
    lighter.setDensity(*largeFixture, 0.0f);
    EXPECT_FALSE(lighter.check("setDensity"));

    Box2DBodyMass fixed(*dynamic.body);
    fixed.removeFixture(*largeFixture);
    fixed.setFixedRotation(true);
    EXPECT_TRUE(fixed.check("setFixedRotation"));

    Box2DBodyMass still(*dynamic.body);
    still.removeFixture(*largeFixture);
    still.setType(b2_staticBody);
    EXPECT_TRUE(still.check("setType"));

    Box2DBodyMass tiny(*dynamic.body);
    tiny.setDensity(*farFixture, 3.4e-44f);
    tiny.setDensity(*largeFixture, 3.4e-44f);
    EXPECT_FALSE(tiny.check("setDensity"));
}

} // namespace
