// The sample game: a ball bouncing in the screen, drawn on a canvas over its
// shadow (a div), and a paddle (a div) following it, moved by a timer every
// frame (1/60 s).
(function () {
    var shadow = document.getElementById("ball");
    var paddle = document.getElementById("paddle");
    var court = document.getElementById("court").getContext("2d");
    var width = 1024, height = 768, size = 80;
    var x = 160, y = 120, dx = 6, dy = 4;

    function place(element, left, top) {
        element.style.left = left + "px";
        element.style.top = top + "px";
    }

    function drawBall() {
        court.clearRect(0, 0, width, height);
        var glow = court.createRadialGradient(x + size / 2 - 12, y + size / 2 - 12, 4, x + size / 2, y + size / 2, size / 2);
        glow.addColorStop(0, "#ffb3b8");
        glow.addColorStop(1, "#e63946");
        court.fillStyle = glow;
        court.beginPath();
        court.arc(x + size / 2, y + size / 2, size / 2, 0, Math.PI * 2);
        court.fill();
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
        drawBall();
        place(shadow, x + 10, y + 14);
        place(paddle, Math.max(0, Math.min(width - 200, x + size / 2 - 100)), 700);
    }

    window.addEventListener("load", function () {
        console.log("The sample game starts");
        drawBall();
        // A chime at start; a headless run renders it and drops it unless asked to write it (--audio-out).
        new Audio("start.wav").play();
        setInterval(step, 1000 / 60);
    });
})();
