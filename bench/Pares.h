#pragma once

// Other saturators a Linux user would pick, and ours, timed by the host tool's `time`
// command (the same harness for all, each loaded as its format's hosts load it), printed
// beside the framework chain this run measured.

// nsReferencia: the framework chain's ns per stereo frame in blocks of 512, this run.
void imprimirPares (double nsReferencia);
