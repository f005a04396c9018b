#pragma once

// Runs a test program's GoogleTest tests, putting every piece of process-wide state back after each
// one so they can run in one process in any order; returns the program's exit status.
int TSRunTests(int argc, char** argv);
