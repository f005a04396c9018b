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

// The launcher icons' operations: a registered one runs (a later one replacing it), an unknown
// identifier reports that nothing ran.
TEST(HTAurigaIconController, FakeIconOperationsRunByIdentifier)
{
    HTAurigaFakeIconOperationController operations;
    int first = 0;
    int second = 0;
    operations.addLaunchOperationWithDisplayID([&] { ++first; }, kHTAurigaNowPlayingIconIdentifier);
    EXPECT_TRUE(operations.performOperationForFakeIconWithDisplayID(kHTAurigaNowPlayingIconIdentifier));
    operations.addLaunchOperationWithDisplayID([&] { ++second; }, kHTAurigaNowPlayingIconIdentifier);
    EXPECT_TRUE(operations.performOperationForFakeIconWithDisplayID(kHTAurigaNowPlayingIconIdentifier));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(operations.performOperationForFakeIconWithDisplayID(kHTAurigaOEMIconIdentifier));
}
