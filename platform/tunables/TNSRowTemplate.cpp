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

std::vector<std::shared_ptr<TNSRow>> TNSRowTemplate::rowsForSettings(const std::shared_ptr<_PWSettings>& settings) const
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    const std::size_t dot = groupKeyPath_.rfind('.');
    auto owner = dot == std::string::npos ? settings : settings->settingsAtKeyPath(groupKeyPath_.substr(0, dot));
    auto group = owner ? owner->groupForKey(dot == std::string::npos ? groupKeyPath_ : groupKeyPath_.substr(dot + 1)) : nullptr;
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
