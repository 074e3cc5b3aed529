// BUNNY_COUNT bunnies fall with gravity and bounce off the floor and the walls;
// each frame clears the stage and draws every bunny with one drawImage.
(function () {
    var width = 1024, height = 768, gravity = 0.5;
    var stage = document.getElementById("stage").getContext("2d");
    var bunny = new Image();
    var xs = new Float64Array(BUNNY_COUNT), ys = new Float64Array(BUNNY_COUNT);
    var dxs = new Float64Array(BUNNY_COUNT), dys = new Float64Array(BUNNY_COUNT);

    // A seeded generator, so that every run moves the same bunnies the same way.
    var seed = 12345;
    function random() {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed / 2147483648;
    }

    for (var i = 0; i < BUNNY_COUNT; ++i) {
        xs[i] = random() * (width - 26);
        ys[i] = random() * (height - 37) / 2;
        dxs[i] = random() * 10 - 5;
        dys[i] = random() * 10 - 5;
    }

    function frame() {
        stage.clearRect(0, 0, width, height);
        for (var i = 0; i < BUNNY_COUNT; ++i) {
            var x = xs[i] + dxs[i], y = ys[i] + dys[i], dy = dys[i] + gravity;
            if (x < 0 || x > width - 26) {
                dxs[i] = -dxs[i];
                x = x < 0 ? 0 : width - 26;
            }
            if (y > height - 37) {
                dy = -0.85 * dy;
                y = height - 37;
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
            stage.drawImage(bunny, x, y);
        }
        requestAnimationFrame(frame);
    }

    bunny.onload = function () {
        console.log("bunnies: " + BUNNY_COUNT);
        requestAnimationFrame(frame);
    };
    bunny.src = "bunny.png";
})();
