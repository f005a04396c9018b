#include "lockscreen/HTLockScreenFakeStatusBarStateProvider.h"

std::shared_ptr<HTLockScreenFakeStatusBarStateProvider> HTLockScreenFakeStatusBarStateProvider::make()
{
    auto provider = std::make_shared<HTLockScreenFakeStatusBarStateProvider>();
    provider->_attachToAggregator();
    return provider;
}
