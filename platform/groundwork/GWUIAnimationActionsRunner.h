#pragma once

#include <functional>

// Runs the actions of a factory animation that animates for the length (delay included) with
// the view-animation options. The view layer installs one so that the views the actions move
// take no touches meanwhile unless the options allow it; without one the actions just run.
using GWUIAnimationActionsRunner =
    std::function<void(unsigned options, double length, const std::function<void()>& actions)>;
void GWSetUIAnimationActionsRunner(GWUIAnimationActionsRunner runner);
