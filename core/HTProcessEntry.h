#pragma once

// The shell's process entry: everything that runs before the application object exists.
int HTProcessMain(int argc, char** argv);
