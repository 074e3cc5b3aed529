// The web-dialog benchmark's game (bench/web-dialog-frames.sh): a canvas filled in every
// animation frame; after 60 frames one timer asks for DIALOGS web dialogs at once, each
// closed by a script evaluated once its page has loaded. Logs the longest frame (the
// time between two animation frames) before the dialogs, and from the timer until five
// frames after the last dialog closed; the benchmark's script then ends the run.
(function () {
    var count = DIALOGS;
    var app = ext.QPLX_APP;
    var stage = document.getElementById("stage").getContext("2d");
    var frames = 0, last = 0, longestBefore = 0, longestWhile = 0, asked = 0, closed = 0, after = -1;
    function frame() {
        var now = Date.now();
        if (asked) {
            longestWhile = Math.max(longestWhile, now - Math.max(last, asked));
        } else if (frames > 10) {
            longestBefore = Math.max(longestBefore, now - last);
        }
        last = now;
        ++frames;
        stage.fillStyle = frames % 2 ? "#4080c0" : "#c08040";
        stage.fillRect(0, 0, 1024, 768);
        if (frames == 60) {
            setTimeout(ask, 0);
        }
        if (closed == count && after < 0) {
            after = 5;
        }
        if (after > 0 && --after == 0) {
            console.log("dialogs " + count + " longest frame before " + longestBefore + " ms, while made " +
                        longestWhile + " ms, frames " + frames);
        }
        requestAnimationFrame(frame);
    }
    function ask() {
        asked = Date.now();
        for (var i = 0; i < count; ++i) {
            var dialog = app.makeCall("createWebDialog");
            app.makeCallAsync("showWebDialog", dialog, "dialog.html", done);
            app.makeCallAsync("evalWebDialog", dialog, "PevrixJS.WebDialog.close()");
        }
    }
    function done(error) {
        if (error) {
            console.log("a dialog failed: " + error.code + " " + error.message);
        }
        ++closed;
    }
    requestAnimationFrame(frame);
})();
