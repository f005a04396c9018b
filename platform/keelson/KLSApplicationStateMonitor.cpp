#include "keelson/KLSApplicationStateMonitor.h"

#include "keelson/KLSServerSimulation.h"

#include <utility>

KLSApplicationStateMonitor::KLSApplicationStateMonitor()
{
    KLSServerSimulation::sharedInstance()->addApplicationStateMonitor(this);
}

KLSApplicationStateMonitor::~KLSApplicationStateMonitor()
{
    invalidate();
}

void KLSApplicationStateMonitor::setHandler(Handler handler)
{
    if (valid_)
        KLSServerSimulation::sharedInstance()->setApplicationStateMonitorHandler(this, std::move(handler));
}

void KLSApplicationStateMonitor::invalidate()
{
    if (!std::exchange(valid_, false))
        return;
    KLSServerSimulation::sharedInstance()->removeApplicationStateMonitor(this);
}
