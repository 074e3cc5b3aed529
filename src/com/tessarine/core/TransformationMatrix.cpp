/*
 * Holds a 4x4 matrix for 2D and 3D drawing and maps points, rectangles and quads through it.
 * Elements lie column by column, so row r of column c is m[c * 4 + r] and the translation sits in
 * m[12] to m[14]. The changing operations (multiply, translate, scale, rotate) multiply on the
 * right, so the one called last acts on a point first. Inversion goes through the adjugate and the
 * determinant, and the mapping of rectangles, quads and point arrays comes down to mapPoint.
 */
#include "com/tessarine/core/TransformationMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace com {
namespace tessarine {
namespace core {

namespace {

const float32 identityElements[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Below this the determinant counts as zero.
const float32 singularDeterminant = 1e-8f;

// result = a × b; result may be a or b.
void multiplyElements(const float32* a, const float32* b, float32* result) {
    // Collected apart and copied at the end: writing straight into result would overwrite elements
    // of a or b that later sums still read.
    float32 product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float32 sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    std::memcpy(result, product, sizeof(product));
}

// The adjugate (transposed cofactors) of m, by cofactor expansion.
void adjugate(const float32* m, float32* out) {
    // m and out must be different arrays, since m is read until the last line. The product of m
    // and its adjugate is the determinant times the identity, which is why invert only has to
    // divide.
    out[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    out[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    out[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    out[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    out[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    out[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    out[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    out[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    out[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    out[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    out[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    out[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    out[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    out[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    out[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    out[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

// The determinant from the first column and its cofactors (the first row of the adjugate).
float32 determinantWithAdjugate(const float32* m, const float32* adj) {
    return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}

} // namespace

TransformationMatrix::TransformationMatrix() {
    std::memcpy(m, identityElements, sizeof(m));
}

// A null other leaves the matrix as it is, and setProduct builds on that.
void TransformationMatrix::set(const TransformationMatrix* other) {
    if (other == nullptr || other == this) {
        return;
    }
    std::memcpy(m, other->m, sizeof(m));
}

// Maps x to a * x + c * y + e and y to b * x + d * y + f. The ones in m[10] and m[15] keep z and w
// unchanged.
void TransformationMatrix::setAffine(float32 a, float32 b, float32 c, float32 d, float32 e, float32 f) {
    std::memset(m, 0, sizeof(m));
    m[0] = a;
    m[1] = b;
    m[4] = c;
    m[5] = d;
    m[12] = e;
    m[13] = f;
    m[10] = 1.0f;
    m[15] = 1.0f;
}

// Other is applied to points before what the matrix already held. After translate(10, 0) and then
// scale(2, 2), x = 3 maps to 2 * 3 + 10 = 16, not 26.
void TransformationMatrix::multiply(const TransformationMatrix& other) {
    multiplyElements(m, other.m, m);
}

// With first null, the result is this matrix times second. Otherwise second should be a different
// object from this one, because set has already overwritten this matrix when multiply reads
// second.
void TransformationMatrix::setProduct(const TransformationMatrix* first, const TransformationMatrix& second) {
    set(first);
    multiply(second);
}

// Equals multiplying by a translation matrix, but only the last column changes. The offset is in
// the matrix's own units: after scale(2, 2), translate(5, 0) adds 10 to m[12].
void TransformationMatrix::translate(float32 tx, float32 ty) {
    for (int row = 0; row < 4; ++row) {
        m[12 + row] += tx * m[row] + ty * m[4 + row];
    }
}

// Scales the first two columns only, so the translation already in the matrix stays where it was.
void TransformationMatrix::scale(float32 sx, float32 sy) {
    for (int row = 0; row < 4; ++row) {
        m[row] *= sx;
        m[4 + row] *= sy;
    }
}

// The angle is in radians. The half angle serves the quaternion, and the double-angle formulas
// give back the whole one: k is its cosine and p its sine. For a quarter turn s and c are both
// about 0.7071, so k is 0 and p is 1, and about the z axis (1, 0) goes to (0, 1).
void TransformationMatrix::rotate(float32 x, float32 y, float32 z, float32 angle) {
    const double half = angle / 2.0;
    const float32 s = static_cast<float32>(std::sin(half));
    const float32 c = static_cast<float32>(std::cos(half));

    const float32 axisLength = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero has no direction and counts as the z axis, the usual turn in the
    // plane. Others are brought to length 1, which the formulas below need; (0, 0, 5) becomes (0,
    // 0, 1) and takes the exact branch.
    if (axisLength == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        z = 1.0f;
    } else if (axisLength != 1.0f) {
        x /= axisLength;
        y /= axisLength;
        z /= axisLength;
    }

    TransformationMatrix rotation;
    float32* r = rotation.m;
    const float32 k = 1.0f - 2.0f * s * s;
    const float32 p = 2.0f * s * c;
    // The rotations about the coordinate axes are exact; the general one goes through the quaternion.
    if (x == 1.0f && y == 0.0f && z == 0.0f) {
        r[5] = k;
        r[6] = p;
        r[9] = -p;
        r[10] = k;
    } else if (x == 0.0f && y == 1.0f && z == 0.0f) {
        r[0] = k;
        r[2] = -p;
        r[8] = p;
        r[10] = k;
    } else if (x == 0.0f && y == 0.0f && z == 1.0f) {
        r[0] = k;
        r[1] = p;
        r[4] = -p;
        r[5] = k;
    } else {
        // The matrix of the unit quaternion (x * s, y * s, z * s, c), multiplied out. An axis
        // pointing the negative way, such as (0, 0, -1), comes here too.
        const float32 s2 = s * s;
        const float32 sc = s * c;
        r[0] = 1.0f - 2.0f * s2 * (y * y + z * z);
        r[1] = 2.0f * (s2 * x * y + sc * z);
        r[2] = 2.0f * (s2 * x * z - sc * y);
        r[4] = 2.0f * (s2 * x * y - sc * z);
        r[5] = 1.0f - 2.0f * s2 * (x * x + z * z);
        r[6] = 2.0f * (s2 * y * z + sc * x);
        r[8] = 2.0f * (s2 * x * z + sc * y);
        r[9] = 2.0f * (s2 * y * z - sc * x);
        r[10] = 1.0f - 2.0f * s2 * (x * x + y * y);
    }
    multiply(rotation);
}

// Maps left to right, bottom to top onto -1 to 1: with left 0 and right 200, m[0] is 0.01 and
// m[12] is -1, so x = 150 gives 0.5. Depth runs the other way, z = -nearZ to -1 and z = -farZ to
// 1. The two values of each pair must differ, or the divisions are by zero.
void TransformationMatrix::setOrtho(float32 left, float32 right, float32 bottom, float32 top, float32 nearZ,
                                   float32 farZ) {
    std::memset(m, 0, sizeof(m));
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -2.0f / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1.0f;
}

// The comparison is exact, so a rounding error left by a rotation and its reverse is enough for
// false. A shift in z (m[14]) counts as translation too.
bool TransformationMatrix::isIdentityOrTranslation() const {
    for (int i = 0; i < 16; ++i) {
        if (i != 12 && i != 13 && i != 14 && m[i] != identityElements[i]) {
            return false;
        }
    }
    return true;
}

float32 TransformationMatrix::determinant() const {
    float32 adj[16];
    adjugate(m, adj);
    return determinantWithAdjugate(m, adj);
}

bool TransformationMatrix::invert(TransformationMatrix& out) const {
    float32 adj[16];
    adjugate(m, adj);
    const float32 det = determinantWithAdjugate(m, adj);
    // The adjugate is complete before out is written, so out may be this matrix. On false, out
    // holds the undivided adjugate and not an inverse.
    std::memcpy(out.m, adj, sizeof(adj));
    // Written as a negated comparison so that a determinant that is not a number fails as well.
    // The limit is absolute: scaling both axes by 0.00001 gives about 1e-10 and counts as
    // singular.
    if (!(std::fabs(det) >= singularDeterminant)) {
        return false;
    }
    for (float32& element : out.m) {
        element /= det;
    }
    return true;
}

TransformationMatrix TransformationMatrix::inverse() const {
    TransformationMatrix result;
    if (isIdentity()) {
        return result;
    }
    if (!invert(result)) {
        // A matrix that cannot be inverted gives the identity, made anew because invert has
        // written into result. Callers that must tell the two cases apart use invert.
        return TransformationMatrix();
    }
    return result;
}

// Takes the point at z = 0, so the third column plays no part. x and y are copies and the outputs
// are written last, so outX and outY may be the caller's own x and y. A w of 0 cannot be divided
// by, and the undivided values are given.
void TransformationMatrix::mapPoint(float32 x, float32 y, float32& outX, float32& outY) const {
    float32 mappedX = m[0] * x + m[4] * y + m[12];
    float32 mappedY = m[1] * x + m[5] * y + m[13];
    const float32 w = m[3] * x + m[7] * y + m[15];
    if (w != 0.0f && w != 1.0f) {
        mappedX /= w;
        mappedY /= w;
    }
    outX = mappedX;
    outY = mappedY;
}

template <typename Point>
void TransformationMatrix::mapPointsWithIdentityFastPath(Point* points, std::size_t count) const {
    if (isIdentity()) {
        for (std::size_t i = 0; i < count; ++i) {
            points[i].x += m[12];
            points[i].y += m[13];
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        mapPoint(points[i].x, points[i].y, points[i].x, points[i].y);
    }
}

void TransformationMatrix::mapPoints(Point2D* points, std::size_t count) const {
    mapPointsWithIdentityFastPath(points, count);
}

// Only x and y are mapped; the points' z is neither read nor changed.
void TransformationMatrix::mapPoints(Point3D* points, std::size_t count) const {
    mapPointsWithIdentityFastPath(points, count);
}

Rectangle TransformationMatrix::mapRect(const Rectangle& rectangle) const {
    if (isIdentity()) {
        Rectangle moved = rectangle;
        moved.translate(m[12], m[13]);
        return moved;
    }
    // A turned rectangle is no longer upright, so the answer is the box around its four mapped
    // corners: a square of side 10 turned by 45 degrees gives a box about 14.14 wide.
    return mapQuad(Quad(rectangle)).getBoundingBox();
}

// The corners keep their numbers, P1 mapping to P1 and so on, even when the matrix mirrors or
// turns the quad.
Quad TransformationMatrix::mapQuad(const Quad& quad) const {
    Point2D corners[4] = {quad.getP1(), quad.getP2(), quad.getP3(), quad.getP4()};
    for (Point2D& corner : corners) {
        mapPoint(corner.x, corner.y, corner.x, corner.y);
    }
    Quad mapped;
    mapped.setP1(corners[0]);
    mapped.setP2(corners[1]);
    mapped.setP3(corners[2]);
    mapped.setP4(corners[3]);
    return mapped;
}

// Compares bytes, not values, so an element of -0.0 makes this false although it equals 0;
// isIdentityOrTranslation compares values and accepts it.
bool TransformationMatrix::isIdentity() const {
    return std::memcmp(m, identityElements, sizeof(m)) == 0;
}

} // namespace core
} // namespace tessarine
} // namespace com
