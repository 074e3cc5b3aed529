#ifndef PEVRIXJS_BENCH_BUNNYFIELD_H
#define PEVRIXJS_BENCH_BUNNYFIELD_H

#include <cstdint>
#include <vector>

/*!
 @class BunnyField
 The bunny game's motion (bench/bunnies/game/bunnies.js) in C++: the same
 seeded generator, start positions, gravity and bounces, in the same double
 arithmetic, so that a plain-GL reference draws the very frames the game
 draws, crowded near the floor as they are.
*/
class BunnyField {
public:
    BunnyField(double width, double height, double bunnyWidth, double bunnyHeight);

    /*! Places count bunnies as the game does, then moves them settleFrames frames. */
    void reset(uint32_t count, uint32_t settleFrames);
    /*! Moves every bunny one frame. */
    void step();

    uint32_t count() const { return static_cast<uint32_t>(xs.size()); }
    /*! Bunny i's top-left corner, in the canvas's coordinates (y down). */
    double x(uint32_t i) const { return xs[i]; }
    double y(uint32_t i) const { return ys[i]; }

private:
    double random();

    double width;
    double height;
    double bunnyWidth;
    double bunnyHeight;
    double seed;
    std::vector<double> xs, ys, dxs, dys;
};

#endif
