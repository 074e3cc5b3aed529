#include "com/tessarine/core/path/Tessellator.h"

#include <GL/glu.h>

#include <limits>

#include "com/tessarine/core/Logger.h"

namespace com {
namespace tessarine {
namespace core {
namespace path {

namespace {

// The vertex store's block: the points of a few typical contours.
const std::size_t vertexStoreBlock = 2000;
// The combine pool's block: 1,666 vertices made where edges cross.
const std::size_t combinePoolBlock = 5000;

const GLdouble tolerance = 0.5;

// GLU clamps coordinates beyond its range to ±1e150 in the vertices it
// makes: those become the largest floats rather than overflow.
float32 toFloat(GLdouble value) {
    if (value > std::numeric_limits<float32>::max()) {
        return std::numeric_limits<float32>::max();
    }
    if (value < -std::numeric_limits<float32>::max()) {
        return -std::numeric_limits<float32>::max();
    }
    return static_cast<float32>(value);
}

} // namespace

/*!
 The GLU callbacks: GLU calls them with the polygon data, the tessellator
 itself, while gluTessEndPolygon runs.
*/
struct Tessellator::Callbacks {
    static void GLAPIENTRY begin(GLenum type, void* polygonData) {
        static_cast<Tessellator*>(polygonData)->beginPrimitive(static_cast<int32>(type));
    }

    static void GLAPIENTRY end(void*) {}

    static void GLAPIENTRY vertex(void* vertexData, void* polygonData) {
        static_cast<Tessellator*>(polygonData)->addVertex(static_cast<const GLdouble*>(vertexData));
    }

    // The new vertex's neighbours and weights are not needed: only its position is kept.
    static void GLAPIENTRY combine(GLdouble coordinates[3], void* [4], GLfloat[4], void** outData, void* polygonData) {
        *outData =
            static_cast<Tessellator*>(polygonData)->combinePool.add(coordinates[0], coordinates[1], coordinates[2]);
    }

    static void GLAPIENTRY error(GLenum number) {
        Logger::log(3, "QPLX_LOG_ERROR", "void tessError(GLenum)", __LINE__, "Tessellation Error: %d",
                    static_cast<int32>(number));
    }
};

Tessellator& Tessellator::getTessellator() {
    // Never destroyed: nothing tessellates while the process ends.
    static Tessellator* const tessellator = new Tessellator();
    return *tessellator;
}

Tessellator::Tessellator()
    : tessellator(nullptr), result(nullptr), color(nullptr), primitiveType(GL_TRIANGLES), primitiveVertices(0),
      hubIndex(0), previousIndex(0), beforePreviousIndex(0), vertexStore(vertexStoreBlock),
      combinePool(combinePoolBlock) {
    initTessellator();
}

Tessellator::~Tessellator() {
    gluDeleteTess(tessellator);
}

void Tessellator::initTessellator() {
    tessellator = gluNewTess();
    gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Callbacks::begin));
    gluTessCallback(tessellator, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&Callbacks::end));
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Callbacks::vertex));
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Callbacks::combine));
    gluTessCallback(tessellator, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&Callbacks::error));
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tessellator, GLU_TESS_TOLERANCE, tolerance);
    // Left to itself GLU fits a plane to the vertices, which the break
    // markers some points carry in z would tilt.
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);
}

void Tessellator::tessellateFill(const PointLists& pointLists, TessellationData& target,
                                 const Color4<unsigned char>* fillColor) {
    result = &target;
    color = fillColor;
    vertexStore.clear();
    combinePool.clear();
    gluTessBeginPolygon(tessellator, this);
    for (const SPPointList& points : pointLists) {
        if (!points || points->size() < 2) {
            continue;
        }
        gluTessBeginContour(tessellator);
        for (const Point3D& point : *points) {
            GLdouble* coordinates = vertexStore.add(point.x, point.y, point.z);
            gluTessVertex(tessellator, coordinates, coordinates);
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    combinePool.clear();
    result = nullptr;
    color = nullptr;
}

void Tessellator::beginPrimitive(int32 type) {
    primitiveType = type;
    primitiveVertices = 0;
}

uint32 Tessellator::addPrimitiveVertex(const Point2D& point) {
    const uint32 index = result->addVertex(point, color);
    result->addIndex(index);
    return index;
}

void Tessellator::addVertex(const float64* coordinates) {
    const Point2D point(toFloat(coordinates[0]), toFloat(coordinates[1]));
    const uint32 k = primitiveVertices++;
    switch (primitiveType) {
    case GL_TRIANGLE_FAN:
        if (k == 0) {
            result->reserveVertices(3);
            hub = point;
            hubIndex = addPrimitiveVertex(point);
            previousIndex = hubIndex;
        } else if (k <= 2) {
            previousIndex = addPrimitiveVertex(point);
        } else {
            if (result->reserveVertices(1)) {
                hubIndex = result->addVertex(hub, color);
                previousIndex = result->addVertex(previous, color);
            }
            result->addIndex(hubIndex);
            result->addIndex(previousIndex);
            previousIndex = addPrimitiveVertex(point);
        }
        previous = point;
        break;
    case GL_TRIANGLE_STRIP:
        if (k == 0) {
            result->reserveVertices(3);
        } else if (k > 2) {
            if (result->reserveVertices(1)) {
                beforePreviousIndex = result->addVertex(beforePrevious, color);
                previousIndex = result->addVertex(previous, color);
            }
            result->addIndex(beforePreviousIndex);
            result->addIndex(previousIndex);
        }
        beforePrevious = previous;
        beforePreviousIndex = previousIndex;
        previous = point;
        previousIndex = addPrimitiveVertex(point);
        break;
    default:
        // Separate triangles: each one goes wholly into one chunk.
        if (k % 3 == 0) {
            result->reserveVertices(3);
        }
        addPrimitiveVertex(point);
        break;
    }
}

} // namespace path
} // namespace core
} // namespace tessarine
} // namespace com
