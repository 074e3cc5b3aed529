#ifndef COM_TESSARINE_SERVICE_BOX2D_BOX2DINPUTCHECK_H
#define COM_TESSARINE_SERVICE_BOX2D_BOX2DINPUTCHECK_H

#include <initializer_list>
#include <string>
#include <vector>

#include "com/tessarine/core/Types.h"

#include <box2d/box2d.h>

namespace com {
namespace tessarine {
namespace service {
namespace box2d {

/*!
 @class Box2DInputCheck
 The tests that stand in for Box2D's assertions: values that would abort the
 process inside Box2D are found here first. Each answers true when the values
 pass; otherwise it logs at ERROR level "Box2D <command> refused: <reason>"
 and answers false.
*/
class Box2DInputCheck {
public:
    /*!
     The largest distance from 0 of a shape's coordinates. A polygon's
     inertia multiplies four of them, which stays within float's range up to
     here; far beyond it Box2D's time of impact stops the process on shapes
     whose squared sizes no longer fit a float.
    */
    static const float MAX_SHAPE_COORDINATE;

    /*! Every value is finite. */
    static bool finite(const char* command, std::initializer_list<float> values);
    /*! Every value is finite and not negative (damping, density, frequency). */
    static bool notNegative(const char* command, const char* what, std::initializer_list<float> values);
    /*! Every value is finite and above 0 (circle radius). */
    static bool positive(const char* command, const char* what, std::initializer_list<float> values);
    /*!
     Every value is finite and at most MAX_SHAPE_COORDINATE from 0 (vertices,
     edge ends, half extents, radii).
    */
    static bool shapeCoordinates(const char* command, std::initializer_list<float> values);
    /*! An edge longer than Box2D's linear slop, with bounded ends. */
    static bool edge(const char* command, const b2Vec2& p1, const b2Vec2& p2);
    /*!
     Bounded vertices that b2PolygonShape::Set takes without an assertion: 3
     to b2_maxPolygonVertices of them, at least 3 left after welding points
     closer than half the linear slop, a convex hull of at least 3 points with
     edges longer than epsilon and an area above epsilon. The hull is found
     the way Box2D finds it.
    */
    static bool polygon(const char* command, const std::vector<b2Vec2>& vertices);
    /*!
     Half extents of a box whose mass b2PolygonShape::ComputeMass can work
     out: above 0, bounded, and an area above epsilon as Box2D computes it
     from the corners b2PolygonShape::SetAsBox gives.
    */
    static bool box(const char* command, float halfWidth, float halfHeight);
    /*!
     A density that b2Fixture takes for shape: finite and not negative; above
     0, it must give a shape with an area (a circle or a polygon) a mass,
     centre and inertia that are finite, a mass above 0 and an inverse mass
     that is finite. shape has passed the checks above.
    */
    static bool density(const char* command, const b2Shape& shape, float density);
    /*!
     A time step that Box2D can take after the last step above 0, whose
     inverse was inverseOfLastStep (0 before any): finite, and when above 0,
     with an inverse and a ratio to the last step (inverseOfLastStep ×
     seconds) that are finite in float. Box2D starts a step from the last
     step's impulses times that ratio: an infinite ratio makes them NaN, and
     its contact solver stops the process on them.
    */
    static bool timeStep(const char* command, float seconds, float inverseOfLastStep);
    /*!
     The area b2PolygonShape::ComputeMass (and ComputeCentroid) computes for
     the polygon of count vertices, in Box2D's order of operations.
    */
    static float polygonArea(const b2Vec2* vertices, int32 count);
    /*! Logs "Box2D <command> refused: <reason>"; answers false. */
    static bool refuse(const char* command, const std::string& reason);
};

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
