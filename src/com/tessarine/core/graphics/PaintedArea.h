#ifndef COM_TESSARINE_CORE_GRAPHICS_PAINTEDAREA_H
#define COM_TESSARINE_CORE_GRAPHICS_PAINTEDAREA_H

#include <vector>

#include "com/tessarine/core/Rectangle.h"
#include "com/tessarine/core/Types.h"

namespace com {
namespace tessarine {
namespace core {
namespace graphics {

/*!
 @class PaintedArea
 Where a render target has been painted since it was last cleared whole: the
 rectangle around it all, and the cells of a coarse grid that drawings
 touched. A tile map cached in a large canvas paints a few islands in a sea of
 transparent texels, which one rectangle around them all cannot leave out:
 the cells give the few pieces a drawing of the target needs.

 A plain value; every coordinate is in the target's pixels from its first row.
*/
class PaintedArea {
public:
    /*! A grid has at most this many cells a side, each at least MIN_CELL_SIDE pixels. */
    static constexpr uint32 MAX_CELLS_A_SIDE = 64;
    static constexpr uint32 MIN_CELL_SIDE = 16;
    /*! More pieces than this are not worth a quad each: the bounds stand for them. */
    static constexpr uint32 MAX_PIECES = 128;

    /*! Nothing painted on a target of no size. */
    PaintedArea();
    /*! Nothing painted on a target of width × height pixels. */
    PaintedArea(uint32 width, uint32 height);

    /*! Nothing painted again, on the same target. */
    void clear();

    /*! Whether the grid is that of a target of width × height pixels. */
    bool isFor(uint32 width, uint32 height) const { return width == targetWidth && height == targetHeight; }

    /*!
     @method add
     Adds what count device-space points (x, y pairs) hold, and a pixel around
     them that multisampling and filtering may reach. False, and nothing
     added, when a coordinate is not finite.
    */
    bool add(const float32* points, uint32 count);

    /*! Whether nothing has been painted. */
    bool isEmpty() const { return bounds.size.isEmpty(); }

    /*! The whole-pixel rectangle around all that was painted; empty when nothing was. */
    const Rectangle& getBounds() const { return bounds; }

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
     nothing was painted on the target; the reached bounds alone when the
     cells would take more than MAX_PIECES pieces.
    */
    const std::vector<Rectangle>& getPieces() const;

private:
    /*! Marks the cells [minX, maxX) × [minY, maxY) touches; whether one was not marked before. */
    bool markCells(float32 minX, float32 minY, float32 maxX, float32 maxY);
    void findPieces() const;

    uint32 targetWidth;
    uint32 targetHeight;
    uint32 cellSide;
    uint32 columns;
    uint32 rows;
    std::vector<uint8> cells;
    Rectangle bounds;
    mutable std::vector<Rectangle> pieces;
    mutable bool piecesFound;
};

} // namespace graphics
} // namespace core
} // namespace tessarine
} // namespace com

#endif
