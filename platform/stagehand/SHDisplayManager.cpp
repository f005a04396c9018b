#include "stagehand/SHDisplayManager.h"

#include "stagehand/SHSDisplay.h"

namespace {

constexpr std::uint32_t kMainDisplayID = 1;

} // namespace

SHDisplayManager::SHDisplayManager()
    : mainDisplay_(std::make_shared<SHSDisplay>(SHSDisplayTypeMain, kMainDisplayID)), displays_{mainDisplay_}
{
}

std::shared_ptr<SHDisplayManager> SHDisplayManager::sharedInstance()
{
    static const std::shared_ptr<SHDisplayManager> manager = std::make_shared<SHDisplayManager>();
    return manager;
}

std::shared_ptr<SHSDisplay> SHDisplayManager::mainDisplay()
{
    return sharedInstance()->mainDisplay_;
}

void SHDisplayManager::_noteLayoutTransition(int displayType, SHDisplayLayoutTransitionRecord record)
{
    LayoutRecord& layout = layouts_[displayType];
    layout.openTransitions += record.began ? 1 : -1;
    layout.records.push_back(std::move(record));
}

const std::vector<SHDisplayLayoutTransitionRecord>& SHDisplayManager::layoutTransitionRecordsForDisplayType(int displayType) const
{
    static const std::vector<SHDisplayLayoutTransitionRecord> none;
    auto found = layouts_.find(displayType);
    return found == layouts_.end() ? none : found->second.records;
}

bool SHDisplayManager::isLayoutTransitioningForDisplayType(int displayType) const
{
    auto found = layouts_.find(displayType);
    return found != layouts_.end() && found->second.openTransitions > 0;
}
