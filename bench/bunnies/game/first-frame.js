// The start benchmark's page (bench/table.sh): one canvas, filled in the page's first
// animation frame, which says so on the log. The run ends with that frame.
(function () {
    var stage = document.getElementById("stage").getContext("2d");
    requestAnimationFrame(function () {
        stage.fillStyle = "#4080c0";
        stage.fillRect(0, 0, 1024, 768);
        console.log("first frame");
    });
})();
