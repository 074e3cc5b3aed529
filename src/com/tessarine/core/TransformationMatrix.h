#ifndef COM_TESSARINE_CORE_TRANSFORMATIONMATRIX_H
#define COM_TESSARINE_CORE_TRANSFORMATIONMATRIX_H

#include <cstddef>
#include <memory>

#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Point3D.h"
#include "com/tessarine/core/Quad.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {

/*!
 @class TransformationMatrix
 A 4×4 matrix of floats in column-major order: element k is row k mod 4,
 column k div 4, the layout GL takes. It carries the canvas transforms and
 the orthographic projection. A point (x, y) is mapped as the column vector
 (x, y, 0, 1); the canvas's affine (a, b, c, d, e, f) sits in m[0], m[1],
 m[4], m[5], m[12] and m[13]. A plain 64-byte value, copied freely; every
 operation works in place unless it returns a value.
*/
class TransformationMatrix {
public:
    /*! The identity. */
    TransformationMatrix();

    /*! Copies other; a null pointer or this matrix itself leaves it unchanged. */
    void set(const TransformationMatrix* other);

    /*! The 2D affine matrix (a, b, c, d, e, f) with m[10] = m[15] = 1 and every other element 0. */
    void setAffine(float32 a, float32 b, float32 c, float32 d, float32 e, float32 f);

    /*! this = this × other. */
    void multiply(const TransformationMatrix& other);

    /*! this = first (unless it is null or this matrix), then this = this × second. */
    void setProduct(const TransformationMatrix* first, const TransformationMatrix& second);

    /*! this = this × translation (tx, ty). */
    void translate(float32 tx, float32 ty);

    /*! this = this × scale (sx, sy, 1). */
    void scale(float32 sx, float32 sy);

    /*!
     this = this × the rotation by angle (radians) about the axis (x, y, z).
     The axis is normalised; the zero axis stands for (0, 0, 1).
    */
    void rotate(float32 x, float32 y, float32 z, float32 angle);

    /*! Replaces the matrix with the orthographic projection of the box. */
    void setOrtho(float32 left, float32 right, float32 bottom, float32 top, float32 nearZ, float32 farZ);

    /*! True when every element but the translation (m[12], m[13], m[14]) is the identity's. */
    bool isIdentityOrTranslation() const;

    /*! The 4×4 determinant. */
    float32 determinant() const;

    /*! Writes the inverse to out and answers true; false when the matrix is singular (out is then unusable). */
    bool invert(TransformationMatrix& out) const;

    /*! The inverse; the identity when the matrix is singular. */
    TransformationMatrix inverse() const;

    /*! Maps (x, y); the result is divided by w when w is neither 0 nor 1. out may alias x and y. */
    void mapPoint(float32 x, float32 y, float32& outX, float32& outY) const;

    /*! Maps each point in place. */
    void mapPoints(Point2D* points, std::size_t count) const;

    /*! Maps x and y of each point in place; z is kept. */
    void mapPoints(Point3D* points, std::size_t count) const;

    /*! The bounding box of the mapped corners. */
    Rectangle mapRect(const Rectangle& rectangle) const;

    /*! Each corner mapped. */
    Quad mapQuad(const Quad& quad) const;

    /*!
     Maps x and y of each vertex in place, for any vertex type whose first two
     members are float x and y (the batch and triangle vertices).
    */
    template <typename Vertex> void mapPointsGeneric(Vertex* vertices, std::size_t count) const {
        if (isIdentityOrTranslation()) {
            for (std::size_t i = 0; i < count; ++i) {
                vertices[i].x += m[12];
                vertices[i].y += m[13];
            }
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            mapPoint(vertices[i].x, vertices[i].y, vertices[i].x, vertices[i].y);
        }
    }

    float32 m[16];

private:
    /*! True when the matrix is byte for byte the identity: the cheap test of the per-vertex fast paths. */
    bool isIdentity() const;

    /*! Maps x and y of each point, adding only the translation when the matrix is the identity. */
    template <typename Point> void mapPointsWithIdentityFastPath(Point* points, std::size_t count) const;
};

typedef std::shared_ptr<TransformationMatrix> SPTransformationMatrix;

} // namespace core
} // namespace tessarine
} // namespace com

#endif
