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
    /*! Every value is finite. */
    static bool finite(const char* command, std::initializer_list<float> values);
    /*! Every value is finite and not negative (damping, density, frequency). */
    static bool notNegative(const char* command, const char* what, std::initializer_list<float> values);
    /*! Every value is finite and above 0 (box half extents, circle radius). */
    static bool positive(const char* command, const char* what, std::initializer_list<float> values);
    /*! An edge longer than Box2D's linear slop, with finite ends. */
    static bool edge(const char* command, const b2Vec2& p1, const b2Vec2& p2);
    /*!
     Finite vertices that b2PolygonShape::Set takes without an assertion: 3 to
     b2_maxPolygonVertices of them, at least 3 left after welding points
     closer than half the linear slop, a convex hull of at least 3 points with
     edges longer than epsilon and an area above epsilon. The hull is found
     the way Box2D finds it.
    */
    static bool polygon(const char* command, const std::vector<b2Vec2>& vertices);
    /*! Logs "Box2D <command> refused: <reason>"; answers false. */
    static bool refuse(const char* command, const std::string& reason);
};

} // namespace box2d
} // namespace service
} // namespace tessarine
} // namespace com

#endif
