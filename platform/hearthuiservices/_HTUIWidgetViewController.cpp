#include "hearthuiservices/_HTUIWidgetViewController.h"

#include "foundation/FNFileManager.h"

#include <algorithm>

namespace {

constexpr const char* kInProcessWidgetDirectory = "/System/Library/HearthUIServices/Widgets";

} // namespace

void _HTUIWidgetViewController::setPreferredViewSize(FNSize size)
{
    if (size == preferredViewSize_)
        return;
    preferredViewSize_ = size;
    if (auto host = widgetHost())
        host->invalidatePreferredViewSize();
}

std::vector<std::string> _HTUIWidgetBundlePaths()
{
    std::vector<std::string> paths;
    auto names = FNFileManager::defaultManager()->contentsOfDirectoryAtPath(kInProcessWidgetDirectory);
    if (!names)
        return paths;
    for (const auto& name : *names)
        if (name.size() > 7 && name.ends_with(".bundle"))
            paths.push_back(std::string(kInProcessWidgetDirectory) + "/" + name);
    std::sort(paths.begin(), paths.end());
    return paths;
}
