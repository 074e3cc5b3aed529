/*
 * Simulates bouncing bunnies from one repeatable number sequence, shared by placing and bouncing,
 * so equal counts and steps give equal positions.
 */
#include "BunnyField.h"

#include <cmath>

namespace {

const double GRAVITY = 0.5;
const double SEED = 12345.0;

} // namespace

BunnyField::BunnyField(double width, double height, double bunnyWidth, double bunnyHeight)
    : width(width), height(height), bunnyWidth(bunnyWidth), bunnyHeight(bunnyHeight), seed(SEED) {
}

// Yields a value from 0 up to, but not including, 1: after SEED the state becomes 1406932606,
// giving about 0.655.
double BunnyField::random() {
    // The script's numbers are doubles: its product loses the same low bits as this one.
    seed = std::fmod(seed * 1103515245.0 + 12345.0, 2147483648.0);
    return seed / 2147483648.0;
}

void BunnyField::reset(uint32_t count, uint32_t settleFrames) {
    seed = SEED;
    xs.resize(count);
    ys.resize(count);
    dxs.resize(count);
    dys.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // These four draws share one sequence, so their order decides where each bunny starts.
        xs[i] = random() * (width - bunnyWidth);
        ys[i] = random() * (height - bunnyHeight) / 2;
        dxs[i] = random() * 10 - 5;
        dys[i] = random() * 10 - 5;
    }
    for (uint32_t frame = 0; frame < settleFrames; ++frame) {
        step();
    }
}

void BunnyField::step() {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        double x = xs[i] + dxs[i];
        double y = ys[i] + dys[i];
        // Gravity changes the next frame's move, since y above used the old speed.
        double dy = dys[i] + GRAVITY;
        if (x < 0 || x > width - bunnyWidth) {
            dxs[i] = -dxs[i];
            x = x < 0 ? 0 : width - bunnyWidth;
        }
        if (y > height - bunnyHeight) {
            // A dy of 10 arrives here as 10.5 and leaves as -8.925, up to 6 faster upwards about
            // half the time.
            dy = -0.85 * dy;
            y = height - bunnyHeight;
            if (random() > 0.5) {
                dy -= random() * 6;
            }
        } else if (y < 0) {
            dy = 0;
            y = 0;
        }
        xs[i] = x;
        ys[i] = y;
        dys[i] = dy;
    }
}
