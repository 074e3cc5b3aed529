// How many bunnies the benchmark draws; the run script writes this file.
var BUNNY_COUNT = 1000;
