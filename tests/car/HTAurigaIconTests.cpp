#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconListModel.h"

#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTLeafIcon.h"

#include <gtest/gtest.h>

// A car page refuses folder icons with the log line and takes any number of other icons.
TEST(HTAurigaIconListModel, RefusesFolderIcons)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    FNLogCapture log;
    auto page = std::make_shared<HTAurigaIconListModel>(nullptr, HTAurigaIconListModel::maxIcons());
    EXPECT_FALSE(page->addIcon(HTFolderIcon::withFolder(HTFolder::create(5, 9))));
    EXPECT_TRUE(log.contains("ERROR: icon of class HTFolderIcon cannot be added to this model"));
    for (int index = 0; index < 40; ++index)
        EXPECT_TRUE(page->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID(std::to_string(index), std::nullopt)));
}

namespace {

// A folder of car pages, which refuse folder icons.
class CarPagesFolder : public HTFolder {
public:
    using HTFolder::HTFolder;
    std::shared_ptr<HTIconListModel> makeListModel() override
    {
        return std::make_shared<HTAurigaIconListModel>(sharedFolder(), maxIconCountInLists());
    }
};

} // namespace

// A page that refuses an icon does not get it through a hole either: the folder answers no path.
TEST(HTAurigaIconListModel, FolderAddsNothingThroughTheHoleOfARefusingPage)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    FNLogCapture log;
    auto folder = HTFolder::create<CarPagesFolder>(1, 2);
    for (const char* identifier : {"a", "b"})
        ASSERT_TRUE(folder->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, std::nullopt)));
    folder->removeIconAtIndexPath(FNIndexPath::indexPathWithIndexes({0, 0}));
    auto folderIcon = HTFolderIcon::withFolder(HTFolder::create(5, 9));
    EXPECT_FALSE(folder->addIcon(folderIcon));
    EXPECT_FALSE(folder->listAtIndex(0)->containsIcon(folderIcon));
    EXPECT_TRUE(folder->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("c", std::nullopt)));
}

// A car icon is named from the car table, has no badge and runs its own operation when tapped.
TEST(HTAurigaIconController, CarIconsRunTheirOperation)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    auto controller = std::make_shared<HTAurigaIconController>();
    int runs = 0;
    auto icon = controller->iconWithLeafIdentifierNameKeyOperation("com.varnel.car.maker", "MAKER_ICON_LABEL", [&] { ++runs; });
    EXPECT_EQ(icon->activeDataSource(), controller);
    EXPECT_EQ(icon->displayName(), "MAKER_ICON_LABEL") << "the key stands in while the table lacks it";
    EXPECT_TRUE(icon->badgeNumberOrString().isNull());
    EXPECT_FALSE(icon->isUninstallSupported());
    EXPECT_TRUE(icon->launchEnabled());
    icon->launchFromLocationContext(2, FNValue());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(HTAurigaIconController::supportsDock());
    EXPECT_EQ(HTAurigaIconController::maxListCountForFolders(), 5u);
}
