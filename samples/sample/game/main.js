// The sample game: a square ball bouncing in the screen and a paddle following
// it, both divs moved by a timer every frame (1/60 s).
(function () {
    var ball = document.getElementById("ball");
    var paddle = document.getElementById("paddle");
    var width = 1024, height = 768, size = 80;
    var x = 160, y = 120, dx = 6, dy = 4;

    function place(element, left, top) {
        element.style.left = left + "px";
        element.style.top = top + "px";
    }

    function step() {
        x += dx;
        y += dy;
        if (x < 0 || x > width - size) {
            dx = -dx;
            x += 2 * dx;
        }
        if (y < 0 || y > height - 68 - size) {
            dy = -dy;
            y += 2 * dy;
        }
        place(ball, x, y);
        place(paddle, Math.max(0, Math.min(width - 200, x + size / 2 - 100)), 700);
    }

    window.addEventListener("load", function () {
        console.log("The sample game starts");
        // A chime at start; a headless run renders it and drops it unless asked to write it (--audio-out).
        new Audio("start.wav").play();
        setInterval(step, 1000 / 60);
    });
})();
