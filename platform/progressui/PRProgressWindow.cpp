/*
 * Makes progress windows and keeps a process-wide record of them, beside the switch that says
 * whether the library is available.
 */
#include "progressui/PRProgressWindow.h"

#include "foundation/FNProcessState.h"

namespace {

struct Library {
    bool available = true;
    std::vector<std::shared_ptr<PRProgressWindow>> windows;
};

Library& library()
{
    static Library state;
    return state;
}

// Assigning a fresh Library turns availability back on and drops the record's references to its
// windows.
const FNProcessStateReset kResetLibrary([] { library() = Library(); });

} // namespace

PRProgressWindow::PRProgressWindow(bool showsProgressBar)
    : showsProgressBar_(showsProgressBar)
{
}

std::shared_ptr<PRProgressWindow> PRProgressWindow::windowShowingProgressBar(bool showsProgressBar)
{
    auto window = std::make_shared<PRProgressWindow>(showsProgressBar);
    // Only this factory records; a window built through the public constructor stays out of the
    // list.
    library().windows.push_back(window);
    return window;
}

bool PRProgressWindow::isAvailable()
{
    return library().available;
}

void PRProgressWindow::setAvailableForSimulation(bool available)
{
    library().available = available;
}

std::vector<std::shared_ptr<PRProgressWindow>> PRProgressWindow::windowsForTesting()
{
    return library().windows;
}
