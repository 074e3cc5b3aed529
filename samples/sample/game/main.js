// The sample game: a ball bouncing in a box, drawn on a canvas every frame.
(function () {
    var canvas = document.getElementById("screen");
    var context = canvas.getContext("2d");
    var ball = { x: 200, y: 150, dx: 4, dy: 3, radius: 40 };

    function frame() {
        context.fillStyle = "#1d3557";
        context.fillRect(0, 0, canvas.width, canvas.height);
        context.fillStyle = "#e63946";
        context.beginPath();
        context.arc(ball.x, ball.y, ball.radius, 0, Math.PI * 2);
        context.fill();

        ball.x += ball.dx;
        ball.y += ball.dy;
        if (ball.x < ball.radius || ball.x > canvas.width - ball.radius) {
            ball.dx = -ball.dx;
        }
        if (ball.y < ball.radius || ball.y > canvas.height - ball.radius) {
            ball.dy = -ball.dy;
        }
        requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
})();
