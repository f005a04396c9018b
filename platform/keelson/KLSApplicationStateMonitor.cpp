#include "keelson/KLSApplicationStateMonitor.h"

#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSServerSimulation.h"

#include <utility>

KLSApplicationStateMonitor::KLSApplicationStateMonitor()
{
    KLSServerSimulation::sharedInstance()->applicationStates()->addMonitor(this);
}

KLSApplicationStateMonitor::~KLSApplicationStateMonitor()
{
    invalidate();
}

void KLSApplicationStateMonitor::setHandler(Handler handler)
{
    if (valid_)
        KLSServerSimulation::sharedInstance()->applicationStates()->setMonitorHandler(this, std::move(handler));
}

void KLSApplicationStateMonitor::invalidate()
{
    if (!std::exchange(valid_, false))
        return;
    KLSServerSimulation::sharedInstance()->applicationStates()->removeMonitor(this);
}
