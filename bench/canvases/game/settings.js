// What bench/run-canvases.sh writes over: the scene's kind and sizes.
var CANVASES = {mode: "caches", count: 50, width: 30, height: 20, drawnWidth: 45, drawnHeight: 30};
