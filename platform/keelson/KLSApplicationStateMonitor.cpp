#include "keelson/KLSApplicationStateMonitor.h"

#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSServerSimulation.h"

#include <utility>

KLSApplicationStateMonitor::KLSApplicationStateMonitor()
    : states_(KLSServerSimulation::sharedInstance()->applicationStates())
{
    if (auto states = states_.lock())
        states->addMonitor(this);
}

KLSApplicationStateMonitor::~KLSApplicationStateMonitor()
{
    invalidate();
}

void KLSApplicationStateMonitor::setHandler(Handler handler)
{
    if (auto states = states_.lock(); valid_ && states)
        states->setMonitorHandler(this, std::move(handler));
}

void KLSApplicationStateMonitor::invalidate()
{
    if (!std::exchange(valid_, false))
        return;
    if (auto states = states_.lock())
        states->removeMonitor(this);
}
