#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

// The progress user-interface library's full-screen window: a logo over black, with or without a
// progress bar. The simulated device draws none of it; the window keeps what it was told, and the
// library records every window made, so a test reads what the user would see. Main thread.
class PRProgressWindow : public FNObject {
public:
    explicit PRProgressWindow(bool showsProgressBar);
    // A new window, recorded by the library.
    static std::shared_ptr<PRProgressWindow> windowShowingProgressBar(bool showsProgressBar);

    // Whether the library can be loaded (the simulation's switch; on unless a test takes it away).
    static bool isAvailable();
    static void setAvailableForSimulation(bool available);
    // Every window made since the process began, oldest first.
    static std::vector<std::shared_ptr<PRProgressWindow>> windowsForTesting();

    bool showsProgressBar() const { return showsProgressBar_; }
    void setProgressValue(double value) { progressValue_ = value; }
    double progressValue() const { return progressValue_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

private:
    const bool showsProgressBar_;
    double progressValue_ = 0;
    bool visible_ = false;
};
