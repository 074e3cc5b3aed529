#ifndef COM_TESSARINE_SERVICE_BOX2D_BOX2DBODYMASS_H
#define COM_TESSARINE_SERVICE_BOX2D_BOX2DBODYMASS_H

#include <vector>

#include "com/tessarine/core/Types.h"

#include <box2d/box2d.h>

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

/*!
 @class Box2DBodyMass
 The mass data b2Body::ResetMassData would give a body after a change,
 worked out before the change is made. Box2D resets a dynamic body's mass
 whenever a fixture with a density is added, a fixture is removed, or the
 body's type or fixed-rotation flag changes, and it stops the process when
 the rotational inertia about the centre of mass comes out 0 or less (a
 small shape far from the body's origin: the two large terms cancel out in
 float). A result that is not finite (a mass too small to invert, or too
 large) would spoil every later step. Both are found here first, with
 Box2D's own arithmetic in its order: the body's fixture list (a new
 fixture at its head), b2Shape::ComputeMass of each fixture with a density,
 the sums, and the shift to the centre of mass.

 Every polygon shape must have passed Box2DInputCheck (ComputeMass asserts
 its area). Holds pointers to the body's fixtures and shapes: use it at once.
*/
class Box2DBodyMass {
public:
    /*! The body as it is: its fixtures with their densities, its type and its fixed-rotation flag. */
    explicit Box2DBodyMass(const b2Body& body);

    /*! A new fixture, at the head of the list as b2Body::CreateFixture puts it. */
    void addFixture(const b2Shape& shape, float density);
    void removeFixture(const b2Fixture& fixture);
    void setDensity(const b2Fixture& fixture, float density);
    void setType(b2BodyType type);
    void setFixedRotation(bool flag);

    /*!
     True when Box2D can reset the body's mass as it now stands (a body that
     is not dynamic has none to reset); otherwise logs at ERROR level
     "Box2D <command> refused: <reason>" and answers false.
    */
    bool check(const char* command) const;

private:
    struct Part {
        const b2Fixture* fixture;
        const b2Shape* shape;
        float density;
    };

    std::vector<Part> parts;
    b2BodyType type;
    bool fixedRotation;
};

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
