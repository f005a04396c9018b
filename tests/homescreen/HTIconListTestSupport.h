#pragma once

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Device profiles of the grid tables: every screen height the metrics tell apart.
inline HTIconListDeviceFacts phoneFacts(double height, double scale = 2)
{
    return {1, height, scale, height > 667 ? 2 : 0, false};
}

inline HTIconListDeviceFacts tabletFacts(double height)
{
    return {2, height, 2, 1, false};
}

// A copy of a demo device whose main screen may be resized, read afresh by the screen and
// device-property layers.
class HTIconListDeviceTestCase : public testing::Test {
protected:
    explicit HTIconListDeviceTestCase(const std::string& device = "demo-phone") : device_(TSDemoDevicePath(device))
    {
        reload();
    }

    // Gives the main screen another size (in points), as a different model would have.
    void resizeMainScreen(int width, int height)
    {
        std::string plist = device_.read("/device.plist");
        const auto replace = [&plist](const std::string& key, int value) {
            const std::string tag = "<key>" + key + "</key>";
            const std::size_t at = plist.find(tag, plist.find("<key>Screens</key>"));
            const std::size_t open = plist.find("<integer>", at) + 9;
            const std::size_t close = plist.find("</integer>", open);
            plist.replace(open, close - open, std::to_string(value));
        };
        replace("Width", width);
        replace("Height", height);
        device_.write("/device.plist", plist);
        reload();
    }

    static void reload()
    {
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
    }

    std::shared_ptr<HTIcon> icon(const std::string& name)
    {
        icons_.push_back(HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name));
        return icons_.back();
    }
    // A page of the given capacity holding that many new icons.
    std::shared_ptr<HTIconListModel> page(std::size_t capacity, std::size_t count, const std::string& prefix = "I")
    {
        folder_ = HTFolder::create<HTFolder>(1, std::uint32_t(capacity));
        auto list = folder_->listAtIndex(0);
        for (std::size_t i = 0; i < count; ++i)
            list->addIcon(icon(prefix + std::to_string(i)));
        return list;
    }

    FNTemporaryDevice device_;
    std::shared_ptr<HTIconViewMap> map_ = std::make_shared<HTIconViewMap>();
    std::shared_ptr<HTFolder> folder_;
    std::vector<std::shared_ptr<HTIcon>> icons_;
};
