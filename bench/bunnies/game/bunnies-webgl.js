// The bunnies of bunny-field.js drawn with WebGL: each frame writes every bunny's
// two triangles into one array, uploads it with one bufferSubData and draws it
// with one drawArrays.
(function () {
    var width = BunnyField.width, height = BunnyField.height;
    var bunnyWidth = BunnyField.bunnyWidth, bunnyHeight = BunnyField.bunnyHeight;
    var xs = BunnyField.xs, ys = BunnyField.ys;
    var gl = document.getElementById("stage").getContext("webgl");
    var bunny = new Image();
    // Six vertices a bunny, each x, y, u, v.
    var floatsPerBunny = 24;
    var vertices = new Float32Array(BUNNY_COUNT * floatsPerBunny);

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
        BunnyField.step();
        for (var i = 0; i < BUNNY_COUNT; ++i) {
            var x = xs[i], y = ys[i];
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
