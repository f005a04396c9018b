#include "stagehand/SHSSettingsDiffInspector.h"

#include "stagehand/SHSSettingsDiff.h"

void SHSSettingsDiffInspector::observeKeyWithBlock(const std::string& key, ObserverBlock block)
{
    if (block)
        observers_.emplace_back(key, std::move(block));
}

void SHSSettingsDiffInspector::inspectDiffWithContext(const std::shared_ptr<SHSSettingsDiff>& diff,
                                                      const std::shared_ptr<FNObject>& context) const
{
    if (!diff)
        return;
    const auto observers = observers_;
    for (const auto& observer : observers)
        if (diff->containsKey(observer.first))
            observer.second(context);
}
