#include "com/tessarine/core/graphics/PaintedArea.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// The cells are marked with the pixels a drawing's vertices cover; the pixel around them and a filtered sample's
// reach beyond it are added when pieces are found.
const float32 CELL_REACH = static_cast<float32>(PaintedArea::PIXEL_AROUND + PaintedArea::FILTER_REACH);

typedef std::pair<float32, float32> Span;

uint32 cellSideFor(uint32 width, uint32 height) {
    const uint32 longest = std::max(width, height);
    const uint32 side = (longest + PaintedArea::MAX_CELLS_A_SIDE - 1) / PaintedArea::MAX_CELLS_A_SIDE;
    return std::max(side, PaintedArea::MIN_CELL_SIDE);
}

// A whole-pixel coordinate from a float one (rounded down or up), held within [-1, size + 1] before it becomes an
// integer: nothing beyond matters once the pixel around is added and the result clamped to the target. Not a
// number gives the side's far end (low: -1, high: size + 1), which marks more, never less.
int64 pixelAt(float32 value, uint32 size, bool roundUp) {
    const float32 whole = roundUp ? std::ceil(value) : std::floor(value);
    const float32 limit = static_cast<float32>(size) + 1.0f;
    if (whole >= -1.0f && whole <= limit) {
        return static_cast<int64>(whole);
    }
    if (whole > limit || (std::isnan(whole) && roundUp)) {
        return static_cast<int64>(size) + 1;
    }
    return -1;
}

int32 clampTo(int64 value, uint32 size) {
    return static_cast<int32>(std::min<int64>(std::max<int64>(value, 0), static_cast<int64>(size)));
}

// The first and one past the last cell of the pixels [from, to) on an axis of count cells: none when the range is
// empty, at least one otherwise.
void cellRange(int32 from, int32 to, uint32 cellSide, uint32 count, uint32& first, uint32& end) {
    first = end = 0;
    if (to <= from || count == 0) {
        return;
    }
    first = std::min(static_cast<uint32>(from) / cellSide, count - 1);
    end = std::min((static_cast<uint32>(to) + cellSide - 1) / cellSide, count);
    end = std::max(end, first + 1);
}

// Merges spans sorted by their start where they overlap or touch.
void mergeSpans(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (kept > 0 && spans[i].first <= spans[kept - 1].second) {
            spans[kept - 1].second = std::max(spans[kept - 1].second, spans[i].second);
        } else {
            spans[kept++] = spans[i];
        }
    }
    spans.resize(kept);
}

// The overlap of two rectangles, empty when they do not overlap.
Rectangle overlap(const Rectangle& a, const Rectangle& b) {
    const float32 left = std::max(a.origin.x, b.origin.x), top = std::max(a.origin.y, b.origin.y);
    const float32 right = std::min(a.getMaxX(), b.getMaxX()), bottom = std::min(a.getMaxY(), b.getMaxY());
    return right > left && bottom > top ? Rectangle(left, top, right - left, bottom - top) : Rectangle();
}

} // namespace

PaintedArea::PaintedArea() : PaintedArea(0, 0) {
}

PaintedArea::PaintedArea(uint32 width, uint32 height)
    : targetWidth(width), targetHeight(height), left(0), top(0), right(0), bottom(0),
      cellSide(cellSideFor(width, height)), columns((width + cellSide - 1) / cellSide),
      rows((height + cellSide - 1) / cellSide), piecesFound(true) {
}

void PaintedArea::clear() {
    std::fill(cells.begin(), cells.end(), 0);
    left = top = right = bottom = 0;
    pieces.clear();
    piecesFound = true;
}

void PaintedArea::add(const VertexExtent& extent) {
    if (extent.isUnbounded()) {
        addAll();
        return;
    }
    if (extent.isEmpty()) {
        return;
    }
    addPixels(pixelAt(extent.getMinX(), targetWidth, false) - PIXEL_AROUND,
              pixelAt(extent.getMinY(), targetHeight, false) - PIXEL_AROUND,
              pixelAt(extent.getMaxX(), targetWidth, true) + PIXEL_AROUND,
              pixelAt(extent.getMaxY(), targetHeight, true) + PIXEL_AROUND);
}

void PaintedArea::addAll() {
    addPixels(0, 0, targetWidth, targetHeight);
}

void PaintedArea::addPixels(int64 fromX, int64 fromY, int64 toX, int64 toY) {
    const int32 addedLeft = clampTo(fromX, targetWidth), addedRight = clampTo(toX, targetWidth);
    const int32 addedTop = clampTo(fromY, targetHeight), addedBottom = clampTo(toY, targetHeight);
    if (addedRight <= addedLeft || addedBottom <= addedTop) {
        return;
    }
    if (cells.empty()) {
        cells.assign(static_cast<std::size_t>(columns) * rows, 0);
    }
    bool changed = false;
    if (isEmpty()) {
        left = addedLeft;
        top = addedTop;
        right = addedRight;
        bottom = addedBottom;
        changed = true;
    } else if (addedLeft < left || addedTop < top || addedRight > right || addedBottom > bottom) {
        left = std::min(left, addedLeft);
        top = std::min(top, addedTop);
        right = std::max(right, addedRight);
        bottom = std::max(bottom, addedBottom);
        changed = true;
    }
    // The cells take the pixels the drawing itself covers: the pixel around them is in CELL_REACH. The pieces are
    // cut to the bounds, so they change with either.
    changed = markCells(addedLeft + PIXEL_AROUND, addedTop + PIXEL_AROUND, addedRight - PIXEL_AROUND,
                        addedBottom - PIXEL_AROUND) ||
              changed;
    piecesFound = piecesFound && !changed;
}

bool PaintedArea::markCells(int32 fromX, int32 fromY, int32 toX, int32 toY) {
    uint32 firstColumn, endColumn, firstRow, endRow;
    cellRange(fromX, std::max(toX, fromX + 1), cellSide, columns, firstColumn, endColumn);
    cellRange(fromY, std::max(toY, fromY + 1), cellSide, rows, firstRow, endRow);
    bool changed = false;
    for (uint32 row = firstRow; row < endRow; ++row) {
        uint8* cell = cells.data() + static_cast<std::size_t>(row) * columns;
        for (uint32 column = firstColumn; column < endColumn; ++column) {
            changed = changed || cell[column] == 0;
            cell[column] = 1;
        }
    }
    return changed;
}

Rectangle PaintedArea::getBounds() const {
    if (isEmpty()) {
        return Rectangle();
    }
    return Rectangle(static_cast<float32>(left), static_cast<float32>(top), static_cast<float32>(right - left),
                     static_cast<float32>(bottom - top));
}

Rectangle PaintedArea::getReachedBounds() const {
    if (isEmpty()) {
        return Rectangle();
    }
    const float32 reach = static_cast<float32>(FILTER_REACH);
    const Rectangle bounds = getBounds();
    return Rectangle(bounds.origin.x - reach, bounds.origin.y - reach, bounds.size.width + 2.0f * reach,
                     bounds.size.height + 2.0f * reach);
}

const std::vector<Rectangle>& PaintedArea::getPieces() const {
    if (!piecesFound) {
        pieces.clear();
        if (!isEmpty()) {
            findPieces();
        }
        piecesFound = true;
    }
    return pieces;
}

void PaintedArea::findPieces() const {
    // The grid's rows reached CELL_REACH beyond their cells, in bands: a seam band (a row's top edge and the reach
    // either side) holds the spans of the rows on both sides of it, the rest of a row only its own. A piece grows
    // down over the bands while they hold its span.
    const float32 side = static_cast<float32>(cellSide);
    auto addRowSpans = [&](int64 row, std::vector<Span>& spans) {
        if (row < 0 || row >= static_cast<int64>(rows)) {
            return;
        }
        const uint8* cell = cells.data() + static_cast<std::size_t>(row) * columns;
        for (uint32 column = 0; column < columns;) {
            if (cell[column] == 0) {
                ++column;
                continue;
            }
            const uint32 first = column;
            while (column < columns && cell[column] != 0) {
                ++column;
            }
            spans.emplace_back(first * side - CELL_REACH, column * side + CELL_REACH);
        }
    };
    const Rectangle reached = getReachedBounds();
    std::vector<Span> spans;
    // The pieces still growing down, each with its span: one a band's spans hold again grows over that band too.
    std::vector<std::pair<Span, Rectangle>> growing, stillGrowing;
    auto finish = [&](const Rectangle& piece) {
        const Rectangle kept = overlap(piece, reached);
        if (!kept.size.isEmpty()) {
            pieces.push_back(kept);
        }
    };
    for (uint32 band = 0; band < 2 * rows + 1; ++band) {
        const int64 row = band / 2;
        const bool seam = band % 2 == 0;
        const float32 top = seam ? row * side - CELL_REACH : row * side + CELL_REACH;
        const float32 bottom = seam ? row * side + CELL_REACH : (row + 1) * side - CELL_REACH;
        spans.clear();
        if (seam) {
            addRowSpans(row - 1, spans);
        }
        addRowSpans(row, spans);
        mergeSpans(spans);
        // Both lists are sorted by their spans' starts, and spans of one band do not overlap.
        stillGrowing.clear();
        std::size_t next = 0;
        for (const Span& span : spans) {
            while (next < growing.size() && growing[next].first.first < span.first) {
                finish(growing[next++].second);
            }
            if (next < growing.size() && growing[next].first == span) {
                Rectangle piece = growing[next++].second;
                piece.size.height = bottom - piece.origin.y;
                stillGrowing.emplace_back(span, piece);
            } else {
                stillGrowing.emplace_back(span, Rectangle(span.first, top, span.second - span.first, bottom - top));
            }
        }
        while (next < growing.size()) {
            finish(growing[next++].second);
        }
        growing.swap(stillGrowing);
    }
    for (const auto& piece : growing) {
        finish(piece.second);
    }
    if (pieces.size() > MAX_PIECES) {
        pieces.assign(1, reached);
    }
}

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com
