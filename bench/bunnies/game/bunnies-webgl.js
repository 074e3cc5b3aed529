// The bunny game of bunnies.js drawn with WebGL: the same bunnies move the same way, and
// each frame writes every bunny's two triangles into one array, uploads it with one
// bufferSubData and draws it with one drawArrays.
(function () {
    var width = 1024, height = 768, gravity = 0.5;
    var bunnyWidth = 26, bunnyHeight = 37;
    var gl = document.getElementById("stage").getContext("webgl");
    var bunny = new Image();
    var xs = new Float64Array(BUNNY_COUNT), ys = new Float64Array(BUNNY_COUNT);
    var dxs = new Float64Array(BUNNY_COUNT), dys = new Float64Array(BUNNY_COUNT);
    // Six vertices a bunny, each x, y, u, v.
    var floatsPerBunny = 24;
    var vertices = new Float32Array(BUNNY_COUNT * floatsPerBunny);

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

    // The texture coordinates never change: only the positions are written each frame.
    var corners = [0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1];
    for (var b = 0; b < BUNNY_COUNT; ++b) {
        for (var k = 0; k < 6; ++k) {
            vertices[b * floatsPerBunny + k * 4 + 2] = corners[k * 2];
            vertices[b * floatsPerBunny + k * 4 + 3] = corners[k * 2 + 1];
        }
    }

    function compile(type, source) {
        var shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        return shader;
    }

    var program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER,
        "attribute vec4 vertex; uniform vec2 scale; varying vec2 texCoord;" +
        "void main() {" +
        "  gl_Position = vec4(vertex.x * scale.x - 1.0, 1.0 - vertex.y * scale.y, 0.0, 1.0);" +
        "  texCoord = vertex.zw;" +
        "}"));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
        "precision mediump float; uniform sampler2D image; varying vec2 texCoord;" +
        "void main() { gl_FragColor = texture2D(image, texCoord); }"));
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.uniform2f(gl.getUniformLocation(program, "scale"), 2 / width, 2 / height);
    gl.uniform1i(gl.getUniformLocation(program, "image"), 0);

    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, vertices.byteLength, gl.DYNAMIC_DRAW);
    var vertex = gl.getAttribLocation(program, "vertex");
    gl.enableVertexAttribArray(vertex);
    gl.vertexAttribPointer(vertex, 4, gl.FLOAT, false, 0, 0);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.clearColor(0, 0, 0, 1);

    function frame() {
        gl.clear(gl.COLOR_BUFFER_BIT);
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
            var right = x + bunnyWidth, bottom = y + bunnyHeight, at = i * floatsPerBunny;
            vertices[at] = x;
            vertices[at + 1] = y;
            vertices[at + 4] = right;
            vertices[at + 5] = y;
            vertices[at + 8] = x;
            vertices[at + 9] = bottom;
            vertices[at + 12] = x;
            vertices[at + 13] = bottom;
            vertices[at + 16] = right;
            vertices[at + 17] = y;
            vertices[at + 20] = right;
            vertices[at + 21] = bottom;
        }
        gl.bufferSubData(gl.ARRAY_BUFFER, 0, vertices);
        gl.drawArrays(gl.TRIANGLES, 0, BUNNY_COUNT * 6);
        requestAnimationFrame(frame);
    }

    bunny.onload = function () {
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bunny);
        console.log("bunnies: " + BUNNY_COUNT);
        requestAnimationFrame(frame);
    };
    bunny.src = "bunny.png";
})();
