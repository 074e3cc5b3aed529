#include "com/tessarine/core/graphics/GradientRasterizer.h"

#include <algorithm>
#include <cmath>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// The shared scratch of every rasterisation: position to segment, and the pixels.
uint32 segmentTable[GradientRasterizer::TABLE_SIZE];
uint8 pixels[GradientRasterizer::SIDE * GradientRasterizer::SIDE * 4];

const uint32 LAST_ENTRY = GradientRasterizer::TABLE_SIZE - 1;

float32 limitedOffset(float32 offset) {
    if (!(offset > 0.0f)) { // NaN too
        return 0.0f;
    }
    return std::min(offset, 1.0f);
}

// The table entry of a position 0 to 1.
uint32 entryOf(float32 position) {
    return static_cast<uint32>(limitedOffset(position) * static_cast<float32>(LAST_ENTRY));
}

// Segment s runs from stop s to stop s + 1. Every stop after the first ends a segment; a stop at the position
// of its predecessor ends an empty one, which no entry names, so no lookup meets two stops at one position.
void fillSegmentTable(const std::vector<Gradient::ColorStop>& stops) {
    std::fill(segmentTable, segmentTable + GradientRasterizer::TABLE_SIZE, 0u);
    uint32 previous = 0;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const uint32 end = std::max(previous, entryOf(stops[i].offset));
        std::fill(segmentTable + previous, segmentTable + end, static_cast<uint32>(i - 1));
        previous = end;
    }
    segmentTable[LAST_ENTRY] = segmentTable[LAST_ENTRY - 1];
}

uint8 toByte(float32 value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<uint8>(value);
}

// Premultiplied RGBA of the colour at position t.
void colorAt(const std::vector<Gradient::ColorStop>& stops, float32 t, uint8* out) {
    Gradient::ColorStop color;
    if (std::isnan(t)) {
        std::fill(out, out + 4, static_cast<uint8>(0));
        return;
    }
    if (t < 0.0f) {
        color = stops.front();
    } else if (t > 1.0f) {
        color = stops.back();
    } else {
        const uint32 segment = segmentTable[static_cast<uint32>(t * static_cast<float32>(LAST_ENTRY))];
        const Gradient::ColorStop& a = stops[segment];
        const Gradient::ColorStop& b = stops[segment + 1];
        const float32 span = b.offset - a.offset;
        const float32 share = span > 0.0f ? (t - a.offset) / span : 0.0f;
        color.r = a.r + share * (b.r - a.r);
        color.g = a.g + share * (b.g - a.g);
        color.b = a.b + share * (b.b - a.b);
        color.a = a.a + share * (b.a - a.a);
    }
    out[0] = toByte(color.a * color.r * 255.0f);
    out[1] = toByte(color.a * color.g * 255.0f);
    out[2] = toByte(color.a * color.b * 255.0f);
    out[3] = toByte(color.a * 255.0f);
}

// Each pixel samples the point of the drawing rectangle it covers, so that the texture stretched over that
// rectangle shows the gradient where it is, whichever way it runs.
void rasterizeLinear(const Gradient& gradient, const std::vector<Gradient::ColorStop>& stops) {
    const Point2D& p0 = gradient.getStart();
    const float32 dx = gradient.getEnd().x - p0.x;
    const float32 dy = gradient.getEnd().y - p0.y;
    const float32 lengthSquared = dx * dx + dy * dy; // 0 for coincident ends: every t is 0 / 0
    const Rectangle bounds = gradient.getBounds();
    const float32 side = static_cast<float32>(GradientRasterizer::SIDE);
    uint8* out = pixels;
    for (uint32 j = 0; j < GradientRasterizer::SIDE; ++j) {
        const float32 y = bounds.origin.y + bounds.size.height * static_cast<float32>(j) / side;
        for (uint32 i = 0; i < GradientRasterizer::SIDE; ++i, out += 4) {
            const float32 x = bounds.origin.x + bounds.size.width * static_cast<float32>(i) / side;
            colorAt(stops, (dx * (x - p0.x) + dy * (y - p0.y)) / lengthSquared, out);
        }
    }
}

// A ramp centred on the texture that reaches position 1 where the drawing rectangle puts the larger circle.
void rasterizeRadial(const Gradient& gradient, const std::vector<Gradient::ColorStop>& stops) {
    const Rectangle bounds = gradient.getBounds();
    const float32 extent = std::max(bounds.size.width, bounds.size.height);
    const float32 largerRadius = std::max(gradient.getStartRadius(), gradient.getEndRadius());
    // An end radius of 0 (or not a number) leaves R at 0, and every t at 0 / 0: a transparent texture.
    float32 radius = 0.0f;
    if (gradient.getEndRadius() > 0.0f && extent > 0.0f) {
        radius = static_cast<float32>(GradientRasterizer::SIDE) * largerRadius / extent;
    }
    const float32 radiusSquared = radius * radius;
    const float32 centre = static_cast<float32>(GradientRasterizer::SIDE / 2);
    uint8* out = pixels;
    for (uint32 j = 0; j < GradientRasterizer::SIDE; ++j) {
        const float32 y = static_cast<float32>(j) - centre;
        for (uint32 i = 0; i < GradientRasterizer::SIDE; ++i, out += 4) {
            const float32 x = static_cast<float32>(i) - centre;
            colorAt(stops, std::sqrt(radiusSquared * (x * x + y * y)) / radiusSquared, out);
        }
    }
}

} // namespace

std::vector<Gradient::ColorStop> GradientRasterizer::normalizedStops(const Gradient& gradient) {
    std::vector<Gradient::ColorStop> stops = gradient.getStops();
    if (stops.empty()) {
        return stops;
    }
    for (Gradient::ColorStop& stop : stops) {
        stop.offset = limitedOffset(stop.offset);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Gradient::ColorStop& a, const Gradient::ColorStop& b) { return a.offset < b.offset; });
    if (stops.front().offset != 0.0f) {
        Gradient::ColorStop first = stops.front();
        first.offset = 0.0f;
        stops.insert(stops.begin(), first);
    }
    if (stops.back().offset != 1.0f) {
        Gradient::ColorStop last = stops.back();
        last.offset = 1.0f;
        stops.push_back(last);
    }
    const float32 r0 = gradient.getStartRadius();
    const float32 r1 = gradient.getEndRadius();
    if (gradient.isRadial() && std::min(r0, r1) > 0.0f) {
        // Positions run to the larger circle. Every stop moves, so none is passed by another.
        if (r0 < r1) {
            const float32 inner = r0 / r1;
            for (Gradient::ColorStop& stop : stops) {
                stop.offset = inner + stop.offset * (1.0f - inner);
            }
            Gradient::ColorStop first = stops.front();
            first.offset = 0.0f;
            stops.insert(stops.begin(), first);
        } else {
            const float32 inner = r1 / r0;
            for (Gradient::ColorStop& stop : stops) {
                stop.offset *= inner;
            }
            Gradient::ColorStop last = stops.back();
            last.offset = 1.0f;
            stops.push_back(last);
        }
    }
    return stops;
}

const uint8* GradientRasterizer::rasterize(const Gradient& gradient) {
    const std::vector<Gradient::ColorStop> stops = normalizedStops(gradient);
    fillSegmentTable(stops);
    if (gradient.isRadial()) {
        rasterizeRadial(gradient, stops);
    } else {
        rasterizeLinear(gradient, stops);
    }
    return pixels;
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
