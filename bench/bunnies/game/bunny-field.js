// The bunnies both bunny games move (bunnies.js draws them with the 2D context,
// bunnies-webgl.js with WebGL): BUNNY_COUNT bunnies of 26 × 37 fall with gravity
// and bounce off the floor and the walls of a 1024 × 768 stage. A seeded
// generator places and pushes them, so that every run moves the same bunnies the
// same way.
var BunnyField = (function () {
    var width = 1024, height = 768, gravity = 0.5;
    var bunnyWidth = 26, bunnyHeight = 37;
    var xs = new Float64Array(BUNNY_COUNT), ys = new Float64Array(BUNNY_COUNT);
    var dxs = new Float64Array(BUNNY_COUNT), dys = new Float64Array(BUNNY_COUNT);

    var seed = 12345;
    function random() {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed / 2147483648;
    }

    for (var i = 0; i < BUNNY_COUNT; ++i) {
        xs[i] = random() * (width - bunnyWidth);
        ys[i] = random() * (height - bunnyHeight) / 2;
        dxs[i] = random() * 10 - 5;
        dys[i] = random() * 10 - 5;
    }

    // Moves every bunny by one frame.
    function step() {
        for (var i = 0; i < BUNNY_COUNT; ++i) {
            var x = xs[i] + dxs[i], y = ys[i] + dys[i], dy = dys[i] + gravity;
            if (x < 0 || x > width - bunnyWidth) {
                dxs[i] = -dxs[i];
                x = x < 0 ? 0 : width - bunnyWidth;
            }
            if (y > height - bunnyHeight) {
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

    return {width: width, height: height, bunnyWidth: bunnyWidth, bunnyHeight: bunnyHeight, xs: xs, ys: ys,
            step: step};
})();
