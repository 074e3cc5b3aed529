// The frame of a 2D platformer as an engine that caches its level draws it, at
// 1280 × 720: a sky gradient and stars, three parallax mountain canvases drawn
// scaled to the screen's width, two tile layers cached in 2048 × 2048 canvases
// drawn at twice their size under a moving camera, sprites from a sheet,
// particles each under its own transform (some added with 'lighter'), and the
// HUD's text on a second canvas over the stage. Everything is made at start
// from a seeded random, so every run draws the same frames. It runs unchanged
// in a browser, where it logs the mean time of the frames 60 to 360 (headless,
// this host's clock is its frame clock, so there the wall time of
// bench/run-platformer.sh is the figure).
(function () {
    var WIDTH = 1280, HEIGHT = 720;
    var TILE = 16, LAYER_SIZE = 2048, ZOOM = 2;
    var STARS = 200, PARTICLES = 300, SPRITES = 20;

    // mulberry32: the same numbers in every run and every browser.
    var seed = 20261215;
    function random() {
        seed = (seed + 0x6D2B79F5) | 0;
        var t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    }
    function randomInt(n) { return Math.floor(random() * n); }

    function makeCanvas(width, height) {
        var canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        return canvas;
    }

    // Four 16-px tiles side by side: ground, grass, brick, stone.
    function makeTiles() {
        var canvas = makeCanvas(TILE * 4, TILE), c = canvas.getContext("2d");
        var bases = ["rgb(120,72,40)", "rgb(60,150,60)", "rgb(160,60,50)", "rgb(110,110,120)"];
        for (var i = 0; i < 4; ++i) {
            c.fillStyle = bases[i];
            c.fillRect(i * TILE, 0, TILE, TILE);
            c.fillStyle = "rgba(0,0,0,0.3)";
            c.fillRect(i * TILE, TILE - 3, TILE, 3);
            c.fillStyle = "rgba(255,255,255,0.25)";
            c.fillRect(i * TILE + 2, 2, 4, 3);
            c.fillRect(i * TILE + 9, 7, 3, 3);
        }
        return canvas;
    }

    // A level of 128 × 128 tiles: the background layer holds walls and
    // platforms, the foreground layer the ground under a rolling skyline.
    function makeLayer(tiles, foreground) {
        var canvas = makeCanvas(LAYER_SIZE, LAYER_SIZE), c = canvas.getContext("2d");
        var columns = LAYER_SIZE / TILE, height = 80;
        for (var x = 0; x < columns; ++x) {
            height = Math.max(40, Math.min(110, height + randomInt(5) - 2));
            for (var y = 0; y < columns; ++y) {
                var kind = -1;
                if (foreground) {
                    if (y === height) kind = 1;
                    else if (y > height) kind = y > height + 6 && random() < 0.3 ? 3 : 0;
                } else if (y < height && random() < 0.08) {
                    kind = 2;
                }
                if (kind >= 0) {
                    c.drawImage(tiles, kind * TILE, 0, TILE, TILE, x * TILE, y * TILE, TILE, TILE);
                } else if (!foreground && y < height && random() < 0.02) {
                    c.fillStyle = "rgba(40,30,60,0.5)";
                    c.fillRect(x * TILE, y * TILE, TILE, TILE);
                }
            }
        }
        return canvas;
    }

    // A mountain range over a transparent sky, filled top to bottom with a gradient.
    function makeMountains(top, bottom, peaks) {
        var canvas = makeCanvas(600, 300), c = canvas.getContext("2d");
        var gradient = c.createLinearGradient(0, 0, 0, 300);
        gradient.addColorStop(0, top);
        gradient.addColorStop(1, bottom);
        c.fillStyle = gradient;
        c.beginPath();
        c.moveTo(0, 300);
        var step = 600 / peaks;
        for (var i = 0; i <= peaks; ++i) {
            c.lineTo(i * step, 60 + random() * 160);
            if (i < peaks) c.lineTo(i * step + step / 2, 160 + random() * 100);
        }
        c.lineTo(600, 300);
        c.closePath();
        c.fill();
        return canvas;
    }

    // Four frames of a 32-px walker, drawn rather than shipped.
    function makeSpriteSheet() {
        var canvas = makeCanvas(128, 32), c = canvas.getContext("2d");
        for (var i = 0; i < 4; ++i) {
            var x = i * 32;
            c.fillStyle = "rgb(230,190,60)";
            c.fillRect(x + 8, 4, 16, 16);
            c.fillStyle = "rgb(40,80,200)";
            c.fillRect(x + 8, 20, 16, 6);
            c.fillStyle = "black";
            c.fillRect(x + 17, 9, 3, 3);
            c.fillRect(x + 8 + (i % 2) * 4, 26, 4, 6);
            c.fillRect(x + 20 - (i % 2) * 4, 26, 4, 6);
        }
        return canvas;
    }

    var stage = document.getElementById("stage").getContext("2d");
    var hud = document.getElementById("hud").getContext("2d");
    var tiles = makeTiles();
    var layers = [makeLayer(tiles, false), makeLayer(tiles, true)];
    var mountains = [
        makeMountains("rgb(150,160,200)", "rgb(90,100,150)", 5),
        makeMountains("rgb(90,110,160)", "rgb(50,60,110)", 7),
        makeMountains("rgb(50,70,100)", "rgb(20,30,60)", 9)];
    var sheet = makeSpriteSheet();

    var sky = stage.createLinearGradient(0, 0, 0, HEIGHT);
    sky.addColorStop(0, "rgb(10,10,40)");
    sky.addColorStop(0.6, "rgb(70,60,130)");
    sky.addColorStop(1, "rgb(230,140,110)");

    var starColours = ["white", "rgb(255,255,200)", "rgb(200,220,255)", "#ffd0d0"];
    var stars = [];
    for (var s = 0; s < STARS; ++s) {
        stars.push({ x: randomInt(WIDTH), y: randomInt(HEIGHT / 2), size: 1 + randomInt(3),
                     colour: starColours[s % starColours.length] });
    }

    var particleColours = ["rgb(255,200,80)", "rgba(255,120,40,0.8)", "orange", "rgba(120,200,255,0.7)", "#ffffff"];
    var particles = [];
    function resetParticle(p) {
        p.x = randomInt(WIDTH); p.y = HEIGHT - randomInt(200);
        p.vx = random() * 2 - 1; p.vy = -1 - random() * 3;
        p.angle = random() * 6.28; p.spin = random() * 0.2 - 0.1;
        p.size = 2 + random() * 6; p.life = 60 + randomInt(120);
    }
    for (var i = 0; i < PARTICLES; ++i) {
        var p = { colour: particleColours[i % particleColours.length], lighter: i % 3 === 0 };
        resetParticle(p);
        p.life = randomInt(p.life);
        particles.push(p);
    }

    var sprites = [];
    for (var k = 0; k < SPRITES; ++k) {
        sprites.push({ x: randomInt(WIDTH), y: 420 + randomInt(220), speed: 1 + random() * 3, frame: k % 4 });
    }

    var frameCount = 0, score = 0, camera = { x: 0, y: 0 };
    var firstStamp = 0, firstFrame = 60, lastFrame = 360;

    function drawParallax() {
        for (var m = 0; m < mountains.length; ++m) {
            var scale = WIDTH / 600, factor = 0.2 + m * 0.25;
            var offset = -((camera.x * factor) % WIDTH);
            var y = 120 + m * 90;
            stage.drawImage(mountains[m], offset, y, WIDTH, 300 * scale);
            stage.drawImage(mountains[m], offset + WIDTH, y, WIDTH, 300 * scale);
        }
    }

    function drawParticles() {
        for (var i = 0; i < particles.length; ++i) {
            var p = particles[i];
            p.x += p.vx; p.y += p.vy; p.angle += p.spin;
            if (--p.life <= 0) resetParticle(p);
            stage.save();
            if (p.lighter) stage.globalCompositeOperation = "lighter";
            stage.translate(p.x, p.y);
            stage.rotate(p.angle);
            stage.scale(1 + (p.life % 30) / 30, 1);
            stage.fillStyle = p.colour;
            stage.fillRect(-p.size / 2, -p.size / 2, p.size, p.size);
            stage.restore();
        }
    }

    function frame() {
        ++frameCount;
        // The camera pans over the level and bobs, so the layers' visible part moves every frame.
        camera.x = (frameCount * 3) % (LAYER_SIZE - WIDTH / ZOOM);
        camera.y = 880 + Math.sin(frameCount / 40) * 120;

        stage.fillStyle = sky;
        stage.fillRect(0, 0, WIDTH, HEIGHT);
        for (var s = 0; s < stars.length; ++s) {
            stage.fillStyle = stars[s].colour;
            stage.fillRect(stars[s].x, stars[s].y, stars[s].size, stars[s].size);
        }
        drawParallax();

        for (var l = 0; l < layers.length; ++l) {
            stage.save();
            stage.scale(ZOOM, ZOOM);
            stage.translate(-Math.round(camera.x), -Math.round(camera.y));
            stage.drawImage(layers[l], 0, 0);
            stage.restore();
        }

        for (var k = 0; k < sprites.length; ++k) {
            var sprite = sprites[k];
            sprite.x = (sprite.x + sprite.speed) % (WIDTH + 64);
            if (frameCount % 8 === 0) sprite.frame = (sprite.frame + 1) % 4;
            stage.drawImage(sheet, sprite.frame * 32, 0, 32, 32, sprite.x - 64, sprite.y, 64, 64);
        }
        drawParticles();

        score += 7;
        hud.clearRect(0, 0, WIDTH, HEIGHT);
        hud.font = "bold 40px sans-serif";
        hud.lineWidth = 4;
        hud.strokeStyle = "black";
        hud.fillStyle = "white";
        var lines = ["SCORE " + score, "WORLD 1-1   TIME " + (400 - Math.floor(frameCount / 60))];
        for (var t = 0; t < lines.length; ++t) {
            hud.strokeText(lines[t], 30, 60 + t * 50);
            hud.fillText(lines[t], 30, 60 + t * 50);
        }

        if (frameCount === firstFrame) firstStamp = performance.now();
        if (frameCount === lastFrame) {
            var ms = (performance.now() - firstStamp) / (lastFrame - firstFrame);
            console.log("platformer: frames " + firstFrame + " to " + lastFrame + " frame_ms=" + ms.toFixed(2) +
                        " fps=" + (1000 / ms).toFixed(1));
        }
        requestAnimationFrame(frame);
    }

    console.log("platformer: " + PARTICLES + " particles, " + SPRITES + " sprites");
    requestAnimationFrame(frame);
})();
