// The start benchmark's page (bench/table.sh): one canvas, filled in every animation
// frame, each of which says so on the log. Frames run back to back headless, so the
// second frame's line comes as soon as the first frame has been shown.
(function () {
    var stage = document.getElementById("stage").getContext("2d");
    var frames = 0;
    function frame() {
        ++frames;
        stage.fillStyle = frames % 2 ? "#4080c0" : "#c08040";
        stage.fillRect(0, 0, 1024, 768);
        console.log("frame " + frames);
        requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
})();
