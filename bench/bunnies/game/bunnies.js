// The bunnies of bunny-field.js drawn with the 2D context: each frame clears the
// stage and draws every bunny with one drawImage.
(function () {
    var stage = document.getElementById("stage").getContext("2d");
    var bunny = new Image();
    var xs = BunnyField.xs, ys = BunnyField.ys;

    function frame() {
        stage.clearRect(0, 0, BunnyField.width, BunnyField.height);
        BunnyField.step();
        for (var i = 0; i < BUNNY_COUNT; ++i) {
            stage.drawImage(bunny, xs[i], ys[i]);
        }
        requestAnimationFrame(frame);
    }

    bunny.onload = function () {
        console.log("bunnies: " + BUNNY_COUNT);
        requestAnimationFrame(frame);
    };
    bunny.src = "bunny.png";
})();
