#pragma once

// The system search's two feature switches, read from the tunables on first use and kept for the
// life of the process: a change takes effect when the shell starts again.

// Search on the page left of the first home-screen page.
bool HTLumenOnMinusPageEnabled();
// The pull-down gesture on the home screen opens search.
bool HTLumenHomeScreenGestureEnabled();
