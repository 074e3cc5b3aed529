/*
 * Checks the 4 by 4 matrix mainly by its effect on points, so that most tests do not depend on how
 * the elements are stored. The affine() helper builds a matrix and expectMaps() sends a point
 * through mapPoint() and compares within a small tolerance. mapPoint() then serves as the
 * reference for the array versions, which must agree with it exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/tessarine/core/TransformationMatrix.h"

using com::tessarine::core::Point2D;
using com::tessarine::core::Point3D;
using com::tessarine::core::Quad;
using com::tessarine::core::Rectangle;
using com::tessarine::core::TransformationMatrix;

namespace {

// A vertex of another layout whose first members are x and y, as the batch vertices are.
struct ColoredVertex {
    // x and y must stay first and together, since mapPointsGeneric() is given nothing but the
    // vertices and their count.
    float x;
    float y;
    unsigned char color[4];
};

// The six values map a point to x' = a·x + c·y + e and y' = b·x + d·y + f.
TransformationMatrix affine(float a, float b, float c, float d, float e, float f) {
    TransformationMatrix matrix;
    matrix.setAffine(a, b, c, d, e, f);
    return matrix;
}

void expectMaps(const TransformationMatrix& matrix, float x, float y, float expectedX, float expectedY) {
    float mappedX = 0.0f;
    float mappedY = 0.0f;
    matrix.mapPoint(x, y, mappedX, mappedY);
    EXPECT_NEAR(expectedX, mappedX, 1e-5f) << "x of (" << x << ", " << y << ")";
    EXPECT_NEAR(expectedY, mappedY, 1e-5f) << "y of (" << x << ", " << y << ")";
}

} // namespace

TEST(TransformationMatrixTest, MapsPointsThroughTheAffineTransform) {
    expectMaps(affine(2, 0, 0, 3, 5, 7), 10, 20, 25, 67);
    // All six values differ, so a swapped pair shows up: 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12.
    expectMaps(affine(1, 2, 3, 4, 5, 6), 1, 1, 9, 12);
    expectMaps(TransformationMatrix(), 3, -4, 3, -4);
}

TEST(TransformationMatrixTest, DividesByWOnlyWhenItIsNeitherZeroNorOne) {
    TransformationMatrix halving;
    // Makes w equal to 2 for any point in the plane, so both coordinates are halved.
    halving.m[15] = 2.0f;
    expectMaps(halving, 10, 20, 5, 10);

    TransformationMatrix zeroW;
    // With w at 0 the point comes back undivided, not as infinity.
    zeroW.m[15] = 0.0f;
    expectMaps(zeroW, 10, 20, 10, 20);

    // w = m3·x + m7·y + m15 = 0.1·10 + 0 = 1: no division.
    TransformationMatrix unitW;
    unitW.m[3] = 0.1f;
    unitW.m[15] = 0.0f;
    expectMaps(unitW, 10, 20, 10, 20);
}

TEST(TransformationMatrixTest, ComposesTranslateScaleAndProducts) {
    TransformationMatrix matrix;
    matrix.translate(10, 20);
    // The later call acts on the point first: (1, 1) is scaled to (2, 3), then moved to (12, 23).
    matrix.scale(2, 3);
    expectMaps(matrix, 1, 1, 12, 23);

    // setProduct: first, then times second; a null first keeps this matrix.
    TransformationMatrix product;
    // "First" is the order of the matrices, not of their effect. The point passes through the
    // second one first: (0, 0) moves to (5, 5), then becomes 2·5 + 10 = 20 and 3·5 + 20 = 35.
    product.setProduct(&matrix, affine(1, 0, 0, 1, 5, 5));
    expectMaps(product, 0, 0, 20, 35);
    TransformationMatrix kept = affine(2, 0, 0, 2, 0, 0);
    kept.setProduct(nullptr, affine(1, 0, 0, 1, 1, 1));
    expectMaps(kept, 0, 0, 2, 2);

    // Multiplying by itself reads the operand before writing.
    TransformationMatrix doubled = affine(2, 0, 0, 2, 1, 0);
    doubled.multiply(doubled);
    // x → 2x + 1 applied twice is 4x + 3, which gives 7 for x = 1. Overwriting the operand midway
    // would give something else.
    expectMaps(doubled, 1, 0, 7, 0);

    TransformationMatrix copy;
    copy.set(&matrix);
    expectMaps(copy, 1, 1, 12, 23);
    // Null leaves the matrix as it was, and so does setting it from itself.
    copy.set(nullptr);
    copy.set(&copy);
    expectMaps(copy, 1, 1, 12, 23);
}

TEST(TransformationMatrixTest, RotatesAboutTheAxesAndANormalisedAxis) {
    // The axis need not have unit length, and a zero axis is taken as the z axis, so these three
    // must turn points alike.
    const struct {
        float x, y, z;
    } zAxes[] = {{0, 0, 1}, {0, 0, 0}, {0, 0, 2}};
    for (const auto& axis : zAxes) {
        TransformationMatrix matrix;
        matrix.rotate(axis.x, axis.y, axis.z, static_cast<float>(M_PI / 2));
        SCOPED_TRACE(testing::Message() << "axis " << axis.x << ", " << axis.y << ", " << axis.z);
        expectMaps(matrix, 1, 0, 0, 1);
        expectMaps(matrix, 0, 1, -1, 0);
    }

    // About x, a quarter turn takes y into z: the 2D image of (0, 1) falls to the origin.
    TransformationMatrix aboutX;
    aboutX.rotate(1, 0, 0, static_cast<float>(M_PI / 2));
    expectMaps(aboutX, 1, 1, 1, 0);

    // The general axis goes through the quaternion: a half turn about (1, 1, 0) swaps x and y.
    TransformationMatrix diagonal;
    diagonal.rotate(1, 1, 0, static_cast<float>(M_PI));
    expectMaps(diagonal, 1, 0, 0, 1);
}

TEST(TransformationMatrixTest, InvertsAndRefusesSingularMatrices) {
    // The determinant is a·d - b·c = 2·3 - 1·(-1) = 7, so an inverse exists.
    const TransformationMatrix matrix = affine(2, 1, -1, 3, 5, 7);
    TransformationMatrix inverse;
    ASSERT_TRUE(matrix.invert(inverse));
    float x = 0.0f;
    float y = 0.0f;
    // Sends (4, -2) forward to (15, 5); the inverse must bring it back.
    matrix.mapPoint(4, -2, x, y);
    expectMaps(inverse, x, y, 4, -2);
    EXPECT_NEAR(7.0f, matrix.determinant(), 1e-5f);

    TransformationMatrix flat;
    // Scaling x by 0 flattens the plane onto a line, which cannot be undone.
    flat.scale(0, 1);
    TransformationMatrix unused;
    EXPECT_FALSE(flat.invert(unused));
    EXPECT_EQ(0.0f, flat.determinant());
    // invert() reports the failure through its result, while inverse() has no way to do so and
    // returns the identity.
    const TransformationMatrix fallback = flat.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(TransformationMatrix().m[i], fallback.m[i]) << "element " << i;
    }
}

TEST(TransformationMatrixTest, TellsTranslationsApart) {
    TransformationMatrix translation;
    translation.translate(3, 4);
    // A shift along z still counts as a translation.
    translation.m[14] = 9.0f;
    EXPECT_TRUE(translation.isIdentityOrTranslation());
    EXPECT_FALSE(affine(1, 0, 0, 2, 0, 0).isIdentityOrTranslation());
}

TEST(TransformationMatrixTest, MapsArraysRectanglesAndQuadsWithTheFastPaths) {
    // One pure translation and one with scaling, so that both kinds of matrix are compared with
    // mapPoint().
    const TransformationMatrix matrices[] = {affine(1, 0, 0, 1, 5, -5), affine(2, 0, 0, 3, 5, -5)};
    for (const TransformationMatrix& matrix : matrices) {
        SCOPED_TRACE(testing::Message() << "scale " << matrix.m[0] << ", " << matrix.m[5]);
        Point2D points2[] = {{1, 2}, {-3, 4}};
        matrix.mapPoints(points2, 2);
        Point3D points3[] = {{1, 2, 7}, {-3, 4, -1}};
        matrix.mapPoints(points3, 2);
        ColoredVertex vertices[] = {{1, 2, {1, 2, 3, 4}}, {-3, 4, {5, 6, 7, 8}}};
        matrix.mapPointsGeneric(vertices, 2);

        // The calls above overwrite their arrays in place, so the original points are needed again
        // here.
        const Point2D sources[] = {{1, 2}, {-3, 4}};
        for (int i = 0; i < 2; ++i) {
            float x = 0.0f;
            float y = 0.0f;
            matrix.mapPoint(sources[i].x, sources[i].y, x, y);
            // Exact equality is intended: a point must land on the same spot whether it is mapped
            // alone or in an array.
            EXPECT_EQ(x, points2[i].x);
            EXPECT_EQ(y, points2[i].y);
            EXPECT_EQ(x, points3[i].x);
            EXPECT_EQ(y, points3[i].y);
            EXPECT_EQ(x, vertices[i].x);
            EXPECT_EQ(y, vertices[i].y);
        }
        // z is carried through unchanged, even though the points are three-dimensional.
        EXPECT_EQ(7.0f, points3[0].z);
        EXPECT_EQ(-1.0f, points3[1].z);
        // The second vertex keeps its colour, which shows that the step between vertices takes in
        // the bytes after x and y.
        EXPECT_EQ(5, vertices[1].color[0]);
    }

    const Rectangle moved = TransformationMatrix().mapRect(Rectangle(1, 2, 3, 4));
    EXPECT_EQ(1.0f, moved.origin.x);
    EXPECT_EQ(4.0f, moved.size.height);

    // A quarter turn: the box of the turned corners.
    TransformationMatrix turn;
    turn.rotate(0, 0, 1, static_cast<float>(M_PI / 2));
    const Rectangle box = turn.mapRect(Rectangle(0, 0, 10, 20));
    // The turn maps (x, y) to (-y, x), so x runs from -20 to 0 and y from 0 to 10, and the sides
    // change places.
    EXPECT_NEAR(-20.0f, box.origin.x, 1e-4f);
    EXPECT_NEAR(0.0f, box.origin.y, 1e-4f);
    EXPECT_NEAR(20.0f, box.size.width, 1e-4f);
    EXPECT_NEAR(10.0f, box.size.height, 1e-4f);

    const Quad quad = affine(2, 0, 0, 2, 1, 1).mapQuad(Quad(Rectangle(0, 0, 1, 1)));
    // The corners run around the rectangle: the third is (1, 1) and maps to (3, 3), the fourth is
    // (0, 1) and keeps the left edge.
    EXPECT_EQ(3.0f, quad.getP3().x);
    EXPECT_EQ(3.0f, quad.getP3().y);
    EXPECT_EQ(1.0f, quad.getP4().x);
}

TEST(TransformationMatrixTest, SetsTheOrthographicProjection) {
    TransformationMatrix projection;
    // Bottom is 100 and top is 0, so y grows downwards: the origin lands at the upper left of clip
    // space, (-1, 1), and (200, 100) at the lower right.
    projection.setOrtho(0, 200, 100, 0, -1, 1);
    expectMaps(projection, 0, 0, -1, 1);
    expectMaps(projection, 200, 100, 1, -1);
    // With near -1 and far 1, the depth scale is -2 / (1 - (-1)) = -1 and the depth offset is 0.
    EXPECT_EQ(-1.0f, projection.m[10]);
    EXPECT_EQ(0.0f, projection.m[14]);
}
