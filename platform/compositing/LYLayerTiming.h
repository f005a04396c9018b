#pragma once

// True while no live layer has a timing of its own (begin time 0, speed 1, time offset 0): every
// layer's local time is then media time, with no walk up the tree. Main thread only.
bool LYLayerTimingsAreIdentity();
