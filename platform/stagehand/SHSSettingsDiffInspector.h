#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class SHSSettingsDiff;

// Runs the blocks observing a key when a diff names that key, so that reactions to settings
// changes are written once per key. Blocks run in the order observed. Main thread only.
class SHSSettingsDiffInspector : public FNObject {
public:
    using ObserverBlock = std::function<void(const std::shared_ptr<FNObject>& context)>;

    void observeKeyWithBlock(const std::string& key, ObserverBlock block);
    // The context reaches every block that runs; a block may remove all observers meanwhile.
    void inspectDiffWithContext(const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<FNObject>& context) const;
    void removeAllObservers() { observers_.clear(); }

private:
    std::vector<std::pair<std::string, ObserverBlock>> observers_;
};
