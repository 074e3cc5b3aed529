/*
 * Holds a gradient as plain numbers and turns it into a texture on demand. Lookup in the shared
 * cache relies on operator<, which compares the bits of the geometry and then of the stops, so a
 * changed gradient is a different key. On a miss, getTexture rasterises the gradient, uploads the
 * pixels and adds the result to the cache. The bounds and the opacity test are worked out from the
 * same numbers without touching the cache.
 */
#include "com/tessarine/core/graphics/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "com/tessarine/core/graphics/GradientRasterizer.h"
#include "com/tessarine/core/util/CacheMap.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

typedef util::CacheMap<Gradient, SPTexture2D> TextureCache;

// The process's gradient textures. Made on first use and emptied by the application's end; what is left at
// exit is only the empty map.
TextureCache& textureCache() {
    static TextureCache cache(Gradient::TEXTURE_CACHE_CAPACITY);
    return cache;
}

// Numbers compare by their bits: exact, and a total order even for NaN.
uint32 bitsOf(float32 value) {
    // Copying the bytes avoids reading a float through an integer pointer, which C++ leaves
    // undefined. By bits 0.0 and -0.0 differ, so gradients that differ only in that sign get
    // separate cache entries.
    uint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The numbers of a stop in order, as bits.
std::array<uint32, 5> bitsOf(const Gradient::ColorStop& stop) {
    return {bitsOf(stop.offset), bitsOf(stop.r), bitsOf(stop.g), bitsOf(stop.b), bitsOf(stop.a)};
}

bool stopLess(const Gradient::ColorStop& a, const Gradient::ColorStop& b) {
    return bitsOf(a) < bitsOf(b);
}

} // namespace

Gradient::Gradient() : radial(false), r0(0.0f), r1(0.0f) {
}

// Linear gradients keep both radii at 0, because operator< compares the radii for either kind.
Gradient::Gradient(const Point2D& p0, const Point2D& p1) : radial(false), p0(p0), p1(p1), r0(0.0f), r1(0.0f) {
}

Gradient::Gradient(const Point2D& p0, float32 r0, const Point2D& p1, float32 r1)
    : radial(true), p0(p0), p1(p1), r0(r0), r1(r1) {
}

void Gradient::addColorStop(float32 offset, const Color4<float>& color) {
    // The offset is stored as given, neither clamped nor sorted.
    stops.push_back(ColorStop{offset, color.r, color.g, color.b, color.a});
}

const std::vector<Gradient::ColorStop>& Gradient::getStops() const {
    return stops;
}

bool Gradient::isRadial() const {
    return radial;
}

const Point2D& Gradient::getStart() const {
    return p0;
}

const Point2D& Gradient::getEnd() const {
    return p1;
}

float32 Gradient::getStartRadius() const {
    return r0;
}

float32 Gradient::getEndRadius() const {
    return r1;
}

Rectangle Gradient::getBounds() const {
    if (radial) {
        // A circle at (50, 50) with radius 10 gives the square at (40, 40) with side 20.
        Rectangle bounds(p0.x - r0, p0.y - r0, 2.0f * r0, 2.0f * r0);
        bounds.unite(Rectangle(p1.x - r1, p1.y - r1, 2.0f * r1, 2.0f * r1));
        return bounds;
    }
    // From (0, 0) to (100, 20) this gives the square at (0, 0) with side 100. Coinciding ends fall
    // through to a square of side 0.
    if (p1.x > p0.x || p1.y > p0.y) {
        const float32 side = std::max(p1.x - p0.x, p1.y - p0.y);
        return Rectangle(p0.x, p0.y, side, side);
    }
    const float32 side = std::max(p0.x - p1.x, p0.y - p1.y);
    return Rectangle(p1.x, p1.y, side, side);
}

bool Gradient::isOpaque() const {
    const float32 moderate = 1e12f;
    const bool endsModerate = std::fabs(p0.x) < moderate && std::fabs(p0.y) < moderate && std::fabs(p1.x) < moderate &&
                              std::fabs(p1.y) < moderate;
    // The rasterizer divides by the squared length: where that is 0, even for distinct ends, it paints nothing.
    const float32 dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Written as a negated comparison so that NaN also counts as not opaque. Ends 1e-30 apart are
    // distinct, yet their squared distance underflows to 0.
    if (radial || stops.empty() || !endsModerate || !(dx * dx + dy * dy > 0.0f)) {
        return false;
    }
    return std::all_of(stops.begin(), stops.end(), [](const ColorStop& stop) { return stop.a >= 1.0f; });
}

bool Gradient::operator<(const Gradient& other) const {
    const std::array<uint32, 7> geometry = {radial ? 1u : 0u, bitsOf(p0.x), bitsOf(p0.y), bitsOf(p1.x),
                                            bitsOf(p1.y),     bitsOf(r0),   bitsOf(r1)};
    const std::array<uint32, 7> otherGeometry = {other.radial ? 1u : 0u, bitsOf(other.p0.x), bitsOf(other.p0.y),
                                                 bitsOf(other.p1.x),     bitsOf(other.p1.y), bitsOf(other.r0),
                                                 bitsOf(other.r1)};
    if (geometry != otherGeometry) {
        return geometry < otherGeometry;
    }
    // With equal geometry the first differing stop decides, and a list that is a prefix of the
    // other sorts first. The same stops added in another order make a different key.
    return std::lexicographical_compare(stops.begin(), stops.end(), other.stops.begin(), other.stops.end(), stopLess);
}

SPTexture2D Gradient::getTexture(const Gradient& gradient) {
    SPTexture2D texture;
    // Without stops the null texture is returned before the cache is consulted.
    if (gradient.stops.empty() || textureCache().find(gradient, texture)) {
        return texture;
    }
    const uint8* pixels = GradientRasterizer::rasterize(gradient);
    texture = std::make_shared<Texture2D>();
    const float32 side = static_cast<float32>(GradientRasterizer::SIDE);
    texture->initWithData(pixels, Texture2D::PIXEL_FORMAT_RGBA8888, GradientRasterizer::SIDE,
                          GradientRasterizer::SIDE, Dimension2D(side, side));
    textureCache().add(gradient, texture);
    return texture;
}

void Gradient::clearTextureCache() {
    // A texture that is still held elsewhere lives until its last holder lets go.
    textureCache().clear();
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
