/*
 * Asks for the current clock on each call, caching nothing.
 */
#include "compositing/LYMediaTime.h"

#include "foundation/FNClock.h"

double LYCurrentMediaTime()
{
    return FNClock::current().uptime();
}
