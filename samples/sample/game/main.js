// The sample game: keep the ball up with the paddle. The paddle follows a
// finger (the mouse with its button down, in a window); every hit scores a
// point, chimes and throws a few stars; a miss starts a new round. The best
// score is kept in localStorage for the next run. Sprites come from one image
// atlas, the scores are drawn in the game's own font (ScoreFont.ttf), and
// everything moves once a frame, so a headless run is the same every time.
var sample = (function () {
    var WIDTH = 1024, HEIGHT = 768, TOP = 72;
    var BALL = {x: 0, y: 0, w: 32, h: 32};
    var STAR = {x: 32, y: 0, w: 32, h: 32};
    var PADDLE = {x: 0, y: 32, w: 64, h: 16};
    var PADDLE_WIDTH = 160, PADDLE_HEIGHT = 24, PADDLE_Y = 704;

    var canvas = document.getElementById("court");
    var court = canvas.getContext("2d");
    var atlas = new Image();
    var hitSound = new Audio("hit.wav");
    var sky = court.createLinearGradient(0, 0, 0, HEIGHT);
    sky.addColorStop(0, "#1d3557");
    sky.addColorStop(1, "#457b9d");

    // A fixed seed: the same rounds in every run.
    var seed = 20240611;
    function random() {
        seed = (seed * 16807) % 2147483647;
        return seed / 2147483647;
    }

    var ball = {x: 0, y: 0, dx: 0, dy: 0};
    var paddleX = (WIDTH - PADDLE_WIDTH) / 2;
    var stars = [];
    var score = 0;
    var best = parseInt(localStorage.getItem("best"), 10) || 0;
    var frame = 0, stopAt = -1, stopped = false;

    function launch() {
        ball.x = 64 + Math.floor(random() * (WIDTH - 160));
        ball.y = TOP + 8;
        ball.dx = random() < 0.5 ? -7 : 7;
        ball.dy = 12;
    }

    function sprite(part, x, y, w, h) {
        court.drawImage(atlas, part.x, part.y, part.w, part.h, x, y, w || part.w, h || part.h);
    }

    function hit() {
        score += 1;
        console.log("score " + score);
        if (score > best) {
            best = score;
            localStorage.setItem("best", String(best));
        }
        hitSound.currentTime = 0;
        hitSound.play();
        for (var i = 0; i < 5; i++) {
            var angle = Math.PI * (1.1 + 0.2 * i);
            stars.push({x: ball.x, y: ball.y, dx: 6 * Math.cos(angle), dy: 6 * Math.sin(angle), life: 30});
        }
    }

    function move() {
        ball.x += ball.dx;
        ball.y += ball.dy;
        if (ball.x < 0 || ball.x > WIDTH - BALL.w) {
            ball.dx = -ball.dx;
            ball.x += 2 * ball.dx;
        }
        if (ball.y < TOP) {
            ball.dy = -ball.dy;
            ball.y += 2 * ball.dy;
        }
        var centre = ball.x + BALL.w / 2;
        if (ball.dy > 0 && ball.y + BALL.h >= PADDLE_Y && ball.y + BALL.h < PADDLE_Y + ball.dy + 1 &&
            centre >= paddleX && centre <= paddleX + PADDLE_WIDTH) {
            ball.y = PADDLE_Y - BALL.h;
            ball.dy = -ball.dy;
            hit();
        } else if (ball.y > HEIGHT) {
            console.log("round over with score " + score);
            score = 0;
            launch();
        }
        stars = stars.filter(function (star) {
            star.x += star.dx;
            star.y += star.dy;
            return --star.life > 0;
        });
    }

    function text(words, x, y, align) {
        court.textAlign = align;
        court.fillStyle = "#0b1d33";
        court.fillText(words, x + 2, y + 2);
        court.fillStyle = "#f1faee";
        court.fillText(words, x, y);
    }

    function draw() {
        court.fillStyle = sky;
        court.fillRect(0, 0, WIDTH, HEIGHT);
        court.fillStyle = "rgba(11, 29, 51, 0.6)";
        court.fillRect(0, 0, WIDTH, TOP - 8);
        court.font = "40px ScoreFont";
        court.textBaseline = "middle";
        text("score " + score, 24, 32, "left");
        text("best " + best, WIDTH - 24, 32, "right");
        sprite(STAR, WIDTH - 24 - court.measureText("best " + best).width - 44, 16);
        stars.forEach(function (star) {
            var size = 16 + star.life;
            sprite(STAR, star.x + 16 - size / 2, star.y + 16 - size / 2, size, size);
        });
        sprite(BALL, ball.x, ball.y);
        sprite(PADDLE, paddleX, PADDLE_Y, PADDLE_WIDTH, PADDLE_HEIGHT);
    }

    function step() {
        if (stopped) {
            return;
        }
        move();
        draw();
        frame += 1;
        if (frame === stopAt) {
            stopped = true;
            console.log("the game stops");
        }
        requestAnimationFrame(step);
    }

    function follow(event) {
        var touch = event.changedTouches[0];
        paddleX = Math.max(0, Math.min(WIDTH - PADDLE_WIDTH, touch.pageX - PADDLE_WIDTH / 2));
    }
    canvas.addEventListener("touchstart", follow);
    canvas.addEventListener("touchmove", follow);

    window.addEventListener("load", function () {
        console.log("best score " + best);
        launch();
        // The atlas loads on the frame clock; the game starts with it.
        atlas.onload = function () {
            requestAnimationFrame(step);
        };
        atlas.onerror = function () {
            console.error("the atlas did not load");
        };
        atlas.src = "atlas.png";
    });

    return {
        // Stops the game still after frames more frames: a picture that no longer changes.
        stopAfter: function (frames) {
            stopAt = frame + frames;
        }
    };
})();
