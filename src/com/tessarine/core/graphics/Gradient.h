#ifndef COM_TESSARINE_CORE_GRAPHICS_GRADIENT_H
#define COM_TESSARINE_CORE_GRAPHICS_GRADIENT_H

#include <vector>

#include "com/tessarine/core/Color4.h"
#include "com/tessarine/core/Point2D.h"
#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Texture2D.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class Gradient
 A linear or radial canvas gradient as a value: its colour stops and its
 geometry. It is never evaluated per pixel: getTexture rasterises it once
 into a 64 × 64 texture, kept in a process-wide cache, which the graphics
 contexts stretch over the drawing rectangle (getBounds) and mask with the
 shape being drawn. Main thread only.
*/
class Gradient {
public:
    /*! One stop: a position and a straight (not premultiplied) colour, components 0 to 1. */
    struct ColorStop {
        float32 offset;
        float32 r;
        float32 g;
        float32 b;
        float32 a;
    };

    /*! How many gradient textures the cache keeps; the oldest goes first. */
    static const uint32 TEXTURE_CACHE_CAPACITY = 200;

    /*! An empty linear gradient at the origin. */
    Gradient();
    /*! A linear gradient from p0 to p1. */
    Gradient(const Point2D& p0, const Point2D& p1);
    /*! A radial gradient from the circle (p0, r0) to the circle (p1, r1). */
    Gradient(const Point2D& p0, float32 r0, const Point2D& p1, float32 r1);

    /*! Appends a stop; stops keep the order in which they were added. */
    void addColorStop(float32 offset, const Color4<float>& color);

    const std::vector<ColorStop>& getStops() const;
    bool isRadial() const;
    const Point2D& getStart() const;
    const Point2D& getEnd() const;
    float32 getStartRadius() const;
    float32 getEndRadius() const;

    /*!
     The rectangle the texture is drawn over. Radial: the union of the
     squares around both circles. Linear: the square at p0 whose side is the
     larger of p1.x − p0.x and p1.y − p0.y when p1 lies further in x or y,
     otherwise the square at p1 whose side is the larger of p0.x − p1.x and
     p0.y − p1.y.
    */
    Rectangle getBounds() const;

    /*!
     Whether its texture is opaque everywhere, as drawn with clamped edges:
     a linear gradient between two ends apart (their squared distance not
     0 as a float) whose stops are all opaque. Ends beyond a million million
     are left undecided (false): the products the texture is rasterized
     with may overflow there.
    */
    bool isOpaque() const;

    /*!
     Orders gradients by their whole value (radial flag, points, radii, then
     the stops), comparing numbers exactly: two gradients share a cached
     texture only when they are the same.
    */
    bool operator<(const Gradient& other) const;

    /*!
     The gradient's texture: empty when it has no stops; otherwise the cached
     one, rasterised and cached on a miss.
    */
    static SPTexture2D getTexture(const Gradient& gradient);

    /*!
     Releases every cached texture. The application's end calls it while the
     GL context is still current, since releasing a texture deletes it in GL.
    */
    static void clearTextureCache();

private:
    std::vector<ColorStop> stops;
    bool radial;
    Point2D p0;
    Point2D p1;
    float32 r0;
    float32 r1;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
