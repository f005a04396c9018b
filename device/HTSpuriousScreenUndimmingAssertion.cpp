#include "device/HTSpuriousScreenUndimmingAssertion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <memory>

namespace {

struct Registry {
    std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.hearth.spurious-screen-undimming-assertions");
    std::vector<std::pair<const void*, std::string>> list;
};

Registry& registry()
{
    // Never destroyed: an assertion may die while the process ends.
    static auto* shared = [] {
        auto* made = new Registry;
        FNHoldRegistry::addProcessWideSource("HTSpuriousScreenUndimmingAssertion", [made](FNHoldReport& report) {
            made->queue->sync([&] {
                for (const auto& [assertion, identifier] : made->list)
                    report.add("spurious screen undimming refused", identifier);
            });
        });
        return made;
    }();
    return *shared;
}

const FNProcessStateReset kResetUndimmingAssertions([] { registry().list.clear(); });

} // namespace

HTSpuriousScreenUndimmingAssertion::HTSpuriousScreenUndimmingAssertion(std::string identifier)
    : identifier_(std::move(identifier))
{
    _accessListWithBlock([this](List& list) { list.emplace_back(this, identifier_); });
    FNLogDebug("%s: Adding spurious screen undimming assertion <%p:%@>", __func__, static_cast<const void*>(this),
          identifier_);
}

HTSpuriousScreenUndimmingAssertion::~HTSpuriousScreenUndimmingAssertion()
{
    invalidate();
}

void HTSpuriousScreenUndimmingAssertion::invalidate()
{
    bool removed = false;
    _accessListWithBlock([this, &removed](List& list) {
        removed = std::erase_if(list, [this](const auto& entry) { return entry.first == this; }) > 0;
    });
    if (removed)
        FNLogDebug("%s: Removing spurious screen undimming assertion <%p:%@>", __func__, static_cast<const void*>(this),
              identifier_);
}

bool HTSpuriousScreenUndimmingAssertion::isAnyActive()
{
    bool any = false;
    _accessListWithBlock([&any](List& list) { any = !list.empty(); });
    return any;
}

std::string HTSpuriousScreenUndimmingAssertion::classDebugDescription()
{
    std::string entries;
    _accessListWithBlock([&entries](List& list) {
        for (const auto& [address, identifier] : list)
            entries += FNFormat("%s<%p:%@>", entries.empty() ? "" : ", ", address, identifier);
    });
    return "[" + entries + "]";
}

std::string HTSpuriousScreenUndimmingAssertion::description() const
{
    return FNFormat("<%s:%p %@>", className(), static_cast<const void*>(this), identifier_);
}

void HTSpuriousScreenUndimmingAssertion::_accessListWithBlock(const std::function<void(List&)>& block)
{
    if (!block)
        return;
    Registry& shared = registry();
    shared.queue->sync([&] { block(shared.list); });
}
