#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"

#include "applications/HTApplication.h"
#include "foundation/FNProcessState.h"
#include "statusbar/HTStatusBarStyleOverridesAssertion.h"
#include "toolkit/PWStatusBar.h"

#include <algorithm>
#include <bit>

namespace {

template <typename Each> void forEachBit(std::uint32_t bits, Each each)
{
    while (bits) {
        const std::uint32_t bit = bits & (~bits + 1);
        each(bit);
        bits &= ~bit;
    }
}

} // namespace

void HTStatusBarStyleOverridesTableAddAssertion(HTStatusBarStyleOverridesTable& table,
                                                const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion)
{
    forEachBit(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) { table[bit].push_back(assertion); });
}

void HTStatusBarStyleOverridesTableRemoveAssertion(HTStatusBarStyleOverridesTable& table,
                                                   const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion)
{
    forEachBit(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        auto found = table.find(bit);
        if (found == table.end())
            return;
        std::erase_if(found->second, [&](const auto& weak) {
            auto held = weak.lock();
            return !held || held == assertion;
        });
        if (found->second.empty())
            table.erase(found);
    });
}

std::shared_ptr<HTStatusBarStyleOverridesAssertionManager> HTStatusBarStyleOverridesAssertionManager::sharedInstance()
{
    static FNProcessWide<HTStatusBarStyleOverridesAssertionManager> shared;
    return shared.get();
}

void HTStatusBarStyleOverridesAssertionManager::addStatusBarStyleOverridesAssertionForApplication(
    const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion, const std::shared_ptr<HTApplication>& application)
{
    if (!assertion || !application || !assertion->isValid())
        return;
    holders_[assertion] = application;
    application->takeStatusBarStyleOverridesAssertion(assertion);
    postStyleOverrides();
}

void HTStatusBarStyleOverridesAssertionManager::removeStatusBarStyleOverridesAssertion(
    const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion)
{
    auto found = holders_.find(assertion);
    if (found == holders_.end())
        return;
    auto application = found->second.lock();
    holders_.erase(found);
    if (application)
        application->releaseStatusBarStyleOverridesAssertion(assertion);
    postStyleOverrides();
}

void HTStatusBarStyleOverridesAssertionManager::invalidateStatusBarStyleOverridesAssertions(
    const std::set<std::shared_ptr<HTStatusBarStyleOverridesAssertion>>& assertions)
{
    for (const auto& assertion : assertions) {
        assertion->invalidate();
        holders_.erase(assertion);
    }
    postStyleOverrides();
}

void HTStatusBarStyleOverridesAssertionManager::postStyleOverrides() const
{
    std::uint32_t bits = 0;
    for (const auto& [assertion, application] : holders_)
        if (!application.expired())
            bits |= assertion->statusBarStyleOverrides();
    PWStatusBarServer::setStyleOverrides(bits);
}
