#include "com/tessarine/core/graphics/PaintedArea.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "com/tessarine/core/graphics/PaintedRegion.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

namespace {

// The cells are marked with what the points hold; the pixel around them and a filtered sample's reach beyond it are
// added when pieces are drawn.
const float32 CELL_REACH = PaintedRegion::PIXEL_AROUND + PaintedRegion::FILTER_REACH;

typedef std::pair<float32, float32> Span;

uint32 cellSideFor(uint32 width, uint32 height) {
    const uint32 longest = std::max(width, height);
    const uint32 side = (longest + PaintedArea::MAX_CELLS_A_SIDE - 1) / PaintedArea::MAX_CELLS_A_SIDE;
    return std::max(side, PaintedArea::MIN_CELL_SIDE);
}

// The first and one past the last cell of [from, to) on an axis of count cells: none when the range lies off
// the axis, at least one when it lies on it.
void cellRange(float32 from, float32 to, uint32 cellSide, uint32 count, uint32& first, uint32& end) {
    const float32 side = static_cast<float32>(cellSide);
    const float32 last = static_cast<float32>(count);
    const float32 low = std::floor(from), high = std::ceil(to);
    first = end = 0;
    if (!(high > 0.0f) || !(low < last * side)) {
        return;
    }
    const float32 start = std::max(std::floor(low / side), 0.0f);
    const float32 stop = std::min(std::max(std::ceil(high / side), start + 1.0f), last);
    first = static_cast<uint32>(start);
    end = static_cast<uint32>(stop);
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
    : targetWidth(width), targetHeight(height), cellSide(cellSideFor(width, height)),
      columns((width + cellSide - 1) / cellSide), rows((height + cellSide - 1) / cellSide),
      cells(static_cast<std::size_t>(columns) * rows, 0), piecesFound(true) {
}

void PaintedArea::clear() {
    std::fill(cells.begin(), cells.end(), 0);
    bounds = Rectangle();
    pieces.clear();
    piecesFound = true;
}

bool PaintedArea::add(const float32* points, uint32 count) {
    Rectangle around;
    if (!PaintedRegion::around(points, count, around)) {
        return false;
    }
    if (around.size.isEmpty()) {
        return true;
    }
    const Rectangle before = bounds;
    bounds.unite(around);
    // The cells take the points' own box: the pixel around it is in CELL_REACH.
    const float32 pad = PaintedRegion::PIXEL_AROUND;
    const bool cellsChanged =
        markCells(around.origin.x + pad, around.origin.y + pad, around.getMaxX() - pad, around.getMaxY() - pad);
    // The pieces are cut to the bounds, so they change with either.
    const bool boundsChanged = bounds.origin.x != before.origin.x || bounds.origin.y != before.origin.y ||
                               bounds.size.width != before.size.width || bounds.size.height != before.size.height;
    piecesFound = piecesFound && !cellsChanged && !boundsChanged;
    return true;
}

bool PaintedArea::markCells(float32 minX, float32 minY, float32 maxX, float32 maxY) {
    uint32 firstColumn, endColumn, firstRow, endRow;
    cellRange(minX, maxX, cellSide, columns, firstColumn, endColumn);
    cellRange(minY, maxY, cellSide, rows, firstRow, endRow);
    bool changed = false;
    for (uint32 row = firstRow; row < endRow; ++row) {
        for (uint32 column = firstColumn; column < endColumn; ++column) {
            uint8& cell = cells[static_cast<std::size_t>(row) * columns + column];
            changed = changed || cell == 0;
            cell = 1;
        }
    }
    return changed;
}

Rectangle PaintedArea::getReachedBounds() const {
    if (isEmpty()) {
        return Rectangle();
    }
    const float32 reach = PaintedRegion::FILTER_REACH;
    return Rectangle(bounds.origin.x - reach, bounds.origin.y - reach, bounds.size.width + 2.0f * reach,
                     bounds.size.height + 2.0f * reach);
}

const std::vector<Rectangle>& PaintedArea::getPieces() const {
    if (!piecesFound) {
        findPieces();
        piecesFound = true;
    }
    return pieces;
}

void PaintedArea::findPieces() const {
    pieces.clear();
    if (isEmpty()) {
        return;
    }
    // The grid's rows reached CELL_REACH beyond their cells, in bands: a seam band (a row's top edge and the reach
    // either side) holds the spans of the rows on both sides of it, the rest of a row only its own. A piece grows
    // down over the bands while they hold its span.
    const float32 side = static_cast<float32>(cellSide);
    auto addRowSpans = [&](int64 row, std::vector<Span>& spans) {
        if (row < 0 || row >= static_cast<int64>(rows)) {
            return;
        }
        const uint8* cell = &cells[static_cast<std::size_t>(row) * columns];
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
