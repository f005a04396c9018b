#include "tunables/TNSRowTemplate.h"

#include "toolkit/_PWSettings.h"
#include "toolkit/_PWSettingsGroup.h"

#include <algorithm>

namespace {

std::string withIndex(std::string keyPath, std::size_t index)
{
    for (std::size_t at = keyPath.find("@#"); at != std::string::npos; at = keyPath.find("@#", at))
        keyPath.replace(at, 2, std::to_string(index));
    return keyPath;
}

} // namespace

TNSRowTemplate::TNSRowTemplate(std::string valueKeyPath, std::string titleKeyPath, std::string groupKeyPath, RowMaker makeRow)
    : TNSRow({}, std::move(valueKeyPath)), titleKeyPath_(std::move(titleKeyPath)), groupKeyPath_(std::move(groupKeyPath)),
      makeRow_(std::move(makeRow))
{
}

std::shared_ptr<TNSRowTemplate> TNSRowTemplate::rowTemplateWithValueKeyPathTitleKeyPathGroupKeyPath(
    const std::string& valueKeyPath, const std::string& titleKeyPath, const std::string& groupKeyPath, RowMaker makeRow)
{
    return std::make_shared<TNSRowTemplate>(valueKeyPath, titleKeyPath, groupKeyPath, std::move(makeRow));
}

std::shared_ptr<_PWSettingsGroup> TNSRowTemplate::groupForSettings(const std::shared_ptr<_PWSettings>& settings) const
{
    if (!settings)
        return nullptr;
    const std::size_t dot = groupKeyPath_.rfind('.');
    auto owner = dot == std::string::npos ? settings : settings->settingsAtKeyPath(groupKeyPath_.substr(0, dot));
    return owner ? owner->groupForKey(dot == std::string::npos ? groupKeyPath_ : groupKeyPath_.substr(dot + 1)) : nullptr;
}

std::vector<std::shared_ptr<TNSRow>> TNSRowTemplate::rowsForSettings(const std::shared_ptr<_PWSettings>& settings) const
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    auto group = groupForSettings(settings);
    if (!group)
        return rows;
    madeRows_.resize(std::min(madeRows_.size(), group->count()));
    for (std::size_t index = 0; index < group->count(); ++index) {
        const std::string title = settings->valueForKeyPath(withIndex(titleKeyPath_, index)).stringValue();
        const std::string keyPath = withIndex(valueKeyPath(), index);
        if (index == madeRows_.size())
            madeRows_.push_back({});
        MadeRow& made = madeRows_[index];
        if (!made.row || made.title != title || made.keyPath != keyPath)
            made = {title, keyPath, makeRow_(title, keyPath)};
        made.row->setSettings(settings);
        rows.push_back(made.row);
    }
    return rows;
}

bool TNSRowTemplate::moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index) const
{
    if (!(allowedEditingTypes_ & kTNSRowEditingReorder) || !row)
        return false;
    const auto made = std::find_if(madeRows_.begin(), madeRows_.end(), [&row](const MadeRow& made) { return made.row == row; });
    auto group = made == madeRows_.end() ? nullptr : groupForSettings(row->settings());
    const auto from = static_cast<std::size_t>(made - madeRows_.begin());
    if (!group || from >= group->count() || index >= group->count())
        return false;
    if (from != index) {
        group->moveSettingsAtIndexToIndex(from, index);
        // The rows follow their members at the next look.
        madeRows_.clear();
    }
    return true;
}
