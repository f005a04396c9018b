#include "statusbar/HTAppStatusBarSettingsAssertion.h"

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>

namespace {

std::vector<HTAppStatusBarSettingsAssertion*>& liveStatusBarAssertions()
{
    static auto* live = [] {
        auto* made = new std::vector<HTAppStatusBarSettingsAssertion*>;
        FNHoldRegistry::addProcessWideSource("HTAppStatusBarSettingsAssertion", [made](FNHoldReport& report) {
            for (const auto* assertion : *made)
                report.add(assertion->statusBarHidden() ? "status bar hidden" : "status bar shown", assertion->reason(),
                           "HTAppStatusBarSettingsAssertion level " + std::to_string(assertion->level()));
        });
        return made;
    }();
    return *live;
}

// Assertions of retired owners do not count in a fresh process.
const FNProcessStateReset kResetLiveStatusBarAssertions([] { liveStatusBarAssertions().clear(); });

} // namespace

HTAppStatusBarSettingsAssertion::HTAppStatusBarSettingsAssertion(bool statusBarHidden, int level, std::string reason)
    : statusBarHidden_(statusBarHidden), level_(level), reason_(std::move(reason))
{
    liveStatusBarAssertions().push_back(this);
}

HTAppStatusBarSettingsAssertion::~HTAppStatusBarSettingsAssertion()
{
    invalidate();
}

void HTAppStatusBarSettingsAssertion::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    std::erase(liveStatusBarAssertions(), this);
}

std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> HTAppStatusBarSettingsAssertion::validAssertions()
{
    std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> assertions;
    for (auto* assertion : liveStatusBarAssertions())
        if (auto shared = std::dynamic_pointer_cast<HTAppStatusBarSettingsAssertion>(assertion->weak_from_this().lock()))
            assertions.push_back(shared);
    return assertions;
}

std::string HTAppStatusBarSettingsAssertion::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBool(statusBarHidden_, "statusBarHidden");
    builder->appendInteger(level_, "level");
    builder->appendString(reason_, "reason");
    builder->appendBool(valid_, "valid");
    return builder->build();
}
