/*
 * Publishes a name through the shared notify center; without a state, the stored one is not
 * touched here.
 */
#include "keelson/KLSSystemNotification.h"

#include "foundation/FCNotifyCenter.h"

void KLSPostSystemNotification(const std::string& name, std::optional<std::uint64_t> state)
{
    auto center = FCNotifyCenter::sharedInstance();
    if (state)
        center->setStateForName(name, *state);
    center->post(name);
}
