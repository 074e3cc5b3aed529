#ifndef COM_TESSARINE_CORE_GRAPHICS_PAINTEDAREA_H
#define COM_TESSARINE_CORE_GRAPHICS_PAINTEDAREA_H

#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"
#include "com/tessarine/core/graphics/VertexExtent.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class PaintedArea
 Where a render target may hold anything but transparent black since it was
 last cleared whole: the box of whole pixels around all that its drawings
 reached, and the cells of a coarse grid that they touched. A tile map
 cached in a large canvas paints a few islands in a sea of transparent
 texels, which one box around them all cannot leave out: the cells give the
 few pieces a drawing of the target needs.

 A target makes its grid with the first paint that reaches it, not when it
 is first drawn from, so that the cells hold all it painted, however early:
 a target never painted (a canvas only made) pays for no grid, and one
 painted pays a byte a cell, a few kilobytes at most beside its texture.

 The box is kept as whole pixels clamped to the target, each side on its
 own: no coordinate, however far, moves another. Over-marking only costs
 drawing time; under-marking would lose pixels, so whatever is not known
 (a coordinate that is not a number) marks the whole target.

 A plain value; every coordinate is in the target's pixels from its first row.
*/
class PaintedArea {
public:
    /*! A grid has at most this many cells a side, each at least MIN_CELL_SIDE pixels. */
    static constexpr uint32 MAX_CELLS_A_SIDE = 64;
    static constexpr uint32 MIN_CELL_SIDE = 16;
    /*! More pieces than this are not worth a quad each: the reached bounds stand for them. */
    static constexpr uint32 MAX_PIECES = 128;
    /*! The pixels beyond a drawing's vertices that multisampling and antialiasing may touch. */
    static constexpr int32 PIXEL_AROUND = 1;
    /*!
     A bilinear sample takes the two texels around it on each axis: one
     more than a texel beyond the painted texels, it takes none of them.
    */
    static constexpr int32 FILTER_REACH = 1;

    /*! Nothing painted on a target of no size. */
    PaintedArea();
    /*! Nothing painted on a target of width × height pixels. */
    PaintedArea(uint32 width, uint32 height);

    /*! Nothing painted again, on the same target; a grid already made is kept. */
    void clear();

    /*! Whether the area is that of a target of width × height pixels. */
    bool isFor(uint32 width, uint32 height) const { return width == targetWidth && height == targetHeight; }

    /*!
     @method add
     A drawing reached the target within extent (device space, which is the
     target's pixels): the whole pixels it covers and a pixel around them,
     clamped to the target, may hold anything now. An unbounded extent
     marks the whole target.
    */
    void add(const VertexExtent& extent);
    /*! The whole pixels [left, right) × [top, bottom), clamped to the target, may hold anything now. */
    void addPixels(int64 left, int64 top, int64 right, int64 bottom);
    /*! The whole target may hold anything. */
    void addAll();

    /*! Whether nothing has been painted. */
    bool isEmpty() const { return right <= left || bottom <= top; }

    /*! The whole-pixel rectangle around all that was painted, within the target; empty when nothing was. */
    Rectangle getBounds() const;

    /*!
     The bounds and the texels around them that a filtered sample takes from:
     drawn in place of the whole target, it draws what the whole one draws
     but transparent black. Empty when nothing was painted.
    */
    Rectangle getReachedBounds() const;

    /*!
     @method getPieces
     Rectangles that do not overlap and together hold every texel a filtered
     sample may take from what was painted: pieces of the target drawn in its
     place draw what the whole one draws but transparent black. Each is cut
     to the reached bounds, and may reach past the target's edges. Empty when
     nothing was painted; the reached bounds alone when the cells would take
     more than MAX_PIECES pieces.
    */
    const std::vector<Rectangle>& getPieces() const;

private:
    /*! Marks the cells that the pixels [left, right) × [top, bottom) touch; whether one was not marked before. */
    bool markCells(int32 left, int32 top, int32 right, int32 bottom);
    void findPieces() const;

    uint32 targetWidth;
    uint32 targetHeight;
    // The bounds, in whole pixels of the target: [left, right) × [top, bottom).
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
    // The grid: until the first paint reaches the target, cells is empty.
    uint32 cellSide;
    uint32 columns;
    uint32 rows;
    std::vector<uint8> cells;
    mutable std::vector<Rectangle> pieces;
    mutable bool piecesFound;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
