// Canvases a game redraws every frame and draws scaled, at 1024 × 625 on two
// page canvases. Two scenes, chosen by settings.js (CANVASES):
// - "caches": count canvases of width × height (sprite and text caches), each
//   cleared and redrawn every frame (a frame, a bar of the frame's colour and
//   a short text), then all drawn onto the stage at drawnWidth × drawnHeight;
//   the overlay is left alone.
// - "scene": the stage draws a board of 64-px tiles from a tile canvas made
//   at start, and the overlay is cleared and given its texts again, every
//   frame, as a puzzle game's scene draws them.
// It runs unchanged in a browser, where it logs the mean time of the frames 60
// to 360 (headless, this host's clock is its frame clock, so there the wall
// time of bench/run-canvases.sh is the figure).
(function () {
    var WIDTH = 1024, HEIGHT = 625, TILE = 64;
    var settings = CANVASES;
    var stage = document.getElementById("stage").getContext("2d");
    var overlay = document.getElementById("overlay").getContext("2d");

    function makeCanvas(width, height) {
        var canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        return canvas;
    }

    function colour(i, frame) {
        return "rgb(" + ((i * 37 + frame * 3) % 256) + "," + ((i * 91) % 256) + "," + ((200 + i * 13) % 256) + ")";
    }

    var caches = [];
    function redrawCaches(frame) {
        var w = settings.width, h = settings.height;
        for (var i = 0; i < caches.length; ++i) {
            var c = caches[i].context;
            c.clearRect(0, 0, w, h);
            c.fillStyle = "rgb(30,30,40)";
            c.fillRect(0, 0, w, h);
            c.fillStyle = colour(i, frame);
            c.fillRect(2, 2, (w - 4) * ((frame + i) % 20 + 1) / 20, h - 4);
            c.fillStyle = "#ffffff";
            c.fillText(String(i % 10), 3, h - 4);
        }
        stage.clearRect(0, 0, WIDTH, HEIGHT);
        var columns = Math.max(1, Math.floor(WIDTH / (settings.drawnWidth + 2)));
        for (var j = 0; j < caches.length; ++j) {
            var x = (j % columns) * (settings.drawnWidth + 2) + 1;
            var y = (Math.floor(j / columns) * (settings.drawnHeight + 2) + 1) % HEIGHT;
            stage.drawImage(caches[j].canvas, x, y, settings.drawnWidth, settings.drawnHeight);
        }
    }

    // Eight tiles side by side, each a frame around a gem of its own colour.
    function makeTiles() {
        var canvas = makeCanvas(TILE * 8, TILE), c = canvas.getContext("2d");
        for (var i = 0; i < 8; ++i) {
            c.fillStyle = "rgb(40,40,60)";
            c.fillRect(i * TILE, 0, TILE, TILE);
            c.fillStyle = colour(i * 5, 0);
            c.beginPath();
            c.arc(i * TILE + TILE / 2, TILE / 2, TILE / 3, 0, Math.PI * 2, false);
            c.fill();
        }
        return canvas;
    }

    var tiles = null;
    function drawScene(frame) {
        stage.fillStyle = "rgb(10,10,20)";
        stage.fillRect(0, 0, WIDTH, HEIGHT);
        for (var y = 0; y < 9; ++y) {
            for (var x = 0; x < 14; ++x) {
                var kind = (x * 7 + y * 3 + Math.floor(frame / 30)) % 8;
                stage.drawImage(tiles, kind * TILE, 0, TILE, TILE, 60 + x * (TILE + 2), 20 + y * (TILE + 2), TILE, TILE);
            }
        }
        overlay.clearRect(0, 0, WIDTH, HEIGHT);
        overlay.fillStyle = "#ffffff";
        overlay.font = "24px Arial";
        overlay.fillText("Score " + Math.floor(frame / 60) * 10, 20, 40);
        overlay.fillText("Moves " + Math.floor(frame / 45), 20, 600);
        overlay.fillText("Level 3", 880, 40);
    }

    if (settings.mode === "scene") {
        tiles = makeTiles();
    } else {
        for (var i = 0; i < settings.count; ++i) {
            var canvas = makeCanvas(settings.width, settings.height);
            var context = canvas.getContext("2d");
            context.font = "12px Arial";
            caches.push({canvas: canvas, context: context});
        }
    }

    var frame = 0, started = 0;
    function step() {
        if (settings.mode === "scene") {
            drawScene(frame);
        } else {
            redrawCaches(frame);
        }
        ++frame;
        if (frame === 60) {
            started = performance.now();
        } else if (frame === 360 && typeof console !== "undefined") {
            console.log("frame_ms=" + ((performance.now() - started) / 300).toFixed(2));
        }
        requestAnimationFrame(step);
    }
    requestAnimationFrame(step);
})();
