#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POServer.h"
#include "postwall/POThumbnailSizeConstraints.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The picture a publisher attaches: a red block of the size, as PNG.
FNData POAttachmentTestPicture(double width, double height)
{
    GXContext context({width, height}, 1);
    context.fillRect(FNRect::make(0, 0, width, height), GXColor{1, 0, 0, 1});
    return context.image()->pngData();
}

// Asks for two thumbnails by key, or for one, and keeps each thumbnail it is handed as the
// decoded picture it composes.
struct POAttachmentTestDelegate : POObserverDelegate {
    bool fetches = true;
    std::map<std::string, POThumbnailSizeConstraints> several;
    std::optional<POThumbnailSizeConstraints> one;
    std::vector<std::string> composedKeys;
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) override { return fetches; }
    std::map<std::string, POThumbnailSizeConstraints> observerMultipleThumbnailSizeConstraintsForAttachmentType(POObserver&, int) override
    {
        return several;
    }
    std::optional<POThumbnailSizeConstraints> observerThumbnailSizeConstraintsForAttachmentType(POObserver&, int) override { return one; }
    std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int, const FNData& data,
                                                                                   const std::string& key) override
    {
        composedKeys.push_back(key);
        return GXImage::imageWithData(data, 1);
    }
};

struct POAttachmentTestClient {
    std::shared_ptr<POObserver> observer = std::make_shared<POObserver>();
    std::shared_ptr<POAttachmentTestDelegate> delegate = std::make_shared<POAttachmentTestDelegate>();
    POAttachmentTestClient()
    {
        observer->setObserverFeed(0x08);
        observer->setDelegate(delegate);
    }
    FNSize composedSize(const POBulletin& bulletin, const std::string& key) const
    {
        auto image = std::dynamic_pointer_cast<GXImage>(bulletin.composedAttachmentImageForKeyWithObserver(key, *observer));
        return image ? image->size() : FNSize{0, 0};
    }
};

std::shared_ptr<POBulletin> POAttachmentTestBulletin(const std::string& identifier, int type, FNData picture)
{
    auto made = std::make_shared<POBulletin>();
    made->setBulletinID(identifier);
    made->setSectionID("com.varnel.MobileSMS");
    made->setPrimaryAttachmentType(type);
    made->setAttachmentImageData(std::move(picture));
    return made;
}

POThumbnailSizeConstraints POAttachmentTestFixedHeight(double height) { return {1, 0, height, 0, 2.0 / 3.0, 1.5, 1}; }

class POAttachmentThumbnailTest : public ::testing::Test {
protected:
    std::shared_ptr<POServer> server = POServer::sharedInstance();
    void SetUp() override { server->setAllowsPublication(true); }
    void TearDown() override { server->withdrawBulletinWithID("pictured"); }
};

} // namespace

// A thumbnail takes its constraints' fixed measures, the other side from the picture's aspect kept
// within the range.
TEST(POThumbnailSize, FollowsTheConstraints)
{
    struct Case {
        FNSize picture;
        POThumbnailSizeConstraints constraints;
        FNSize thumbnail;
    };
    const Case cases[] = {
        {{100, 50}, POAttachmentTestFixedHeight(68), {102, 68}},   // wide: held to 1.5
        {{60, 50}, POAttachmentTestFixedHeight(68), {82, 68}},     // within the range
        {{50, 100}, POAttachmentTestFixedHeight(68), {45, 68}},    // tall: held to 2/3
        {{100, 50}, {2, 51, 51, 0, 0, 0, 1}, {51, 51}},            // fixed square
        {{100, 50}, {4, 0, 0, 95, 2.0 / 3.0, 1.5, 1}, {95, 63}},   // the long side fixed
        {{50, 100}, {4, 0, 0, 95, 2.0 / 3.0, 1.5, 1}, {63, 95}},
        {{0, 50}, POAttachmentTestFixedHeight(68), {0, 0}},        // no picture
        {{100, 50}, {3, 10, 10, 10, 0, 0, 1}, {0, 0}},             // no such constraint type
    };
    for (const Case& c : cases)
        EXPECT_EQ(POThumbnailSizeForImageSizeConstraints(c.picture, c.constraints), c.thumbnail)
            << c.picture.width << "x" << c.picture.height << " type " << c.constraints.constraintType;
}

// Before a bulletin reaches an observer that asks, each of its sizes is made from the attached
// picture and composed by its delegate, kept on the bulletin for that observer alone.
TEST_F(POAttachmentThumbnailTest, ComposedBeforeDeliveryForEachObserverThatAsks)
{
    POAttachmentTestClient list, banners, plain;
    list.delegate->several = {{"row", POAttachmentTestFixedHeight(68)}, {"floating", {4, 0, 0, 95, 2.0 / 3.0, 1.5, 1}}};
    banners.delegate->one = POAttachmentTestFixedHeight(40);
    plain.delegate->fetches = false;
    plain.delegate->one = POAttachmentTestFixedHeight(40);
    auto pictured = POAttachmentTestBulletin("pictured", 1, POAttachmentTestPicture(100, 50));
    ASSERT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(pictured, 0x08, false));

    EXPECT_EQ(list.composedSize(*pictured, "row"), (FNSize{102, 68}));
    EXPECT_EQ(list.composedSize(*pictured, "floating"), (FNSize{95, 63}));
    EXPECT_EQ(list.composedSize(*pictured, ""), (FNSize{0, 0})) << "it asked by key";
    EXPECT_EQ(banners.composedSize(*pictured, ""), (FNSize{60, 40}));
    EXPECT_EQ(banners.composedSize(*pictured, "row"), (FNSize{0, 0})) << "another observer's key";
    EXPECT_TRUE(plain.delegate->composedKeys.empty());
    EXPECT_EQ(pictured->composedAttachmentImageWithObserver(*plain.observer), nullptr);

    // A modification composes again, from the picture it now carries.
    pictured->setAttachmentImageData(POAttachmentTestPicture(50, 100));
    ASSERT_TRUE(server->modifyBulletin(pictured));
    EXPECT_EQ(list.composedSize(*pictured, "row"), (FNSize{45, 68}));
    EXPECT_EQ(banners.composedSize(*pictured, ""), (FNSize{27, 40}));
}

// No attachment, or a picture that does not decode, gives no picture and no call to compose; the
// bulletin is still delivered.
TEST_F(POAttachmentThumbnailTest, NothingToComposeGivesNoPicture)
{
    POAttachmentTestClient list;
    list.delegate->one = POAttachmentTestFixedHeight(68);
    for (auto made : {POAttachmentTestBulletin("pictured", 0, POAttachmentTestPicture(100, 50)),
                      POAttachmentTestBulletin("pictured", 1, FNData{'n', 'o', 't', ' ', 'p', 'n', 'g'}),
                      POAttachmentTestBulletin("pictured", 1, FNData{})}) {
        ASSERT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(made, 0x08, false));
        EXPECT_EQ(made->composedAttachmentImageWithObserver(*list.observer), nullptr);
    }
    EXPECT_TRUE(list.delegate->composedKeys.empty());
}

namespace {

// Wants only the picture's size before delivery, one point taller than the thumbnail, and the
// picture itself when it fetches it.
struct POAttachmentTestSizeDelegate : POAttachmentTestDelegate {
    std::vector<FNSize> thumbnails;
    POAttachmentTestSizeDelegate() { fetches = false; }
    bool observerShouldFetchAttachmentSizeBeforeBulletinDelivery(POObserver&) override { return true; }
    FNSize observerComposedAttachmentSizeForTypeThumbnailWidthHeightKey(POObserver&, int, double width, double height,
                                                                        const std::string&) override
    {
        thumbnails.push_back({width, height});
        return {width, height + 1};
    }
};

} // namespace

// An observer that asks for sizes only has the picture's size on the bulletin at delivery and no
// picture; fetching composes it, the completion running later on the main queue. A bulletin without
// a decodable picture has neither, and its fetch still completes.
TEST_F(POAttachmentThumbnailTest, SizeBeforeDeliveryAndThePictureFetchedLater)
{
    auto observer = std::make_shared<POObserver>();
    observer->setObserverFeed(0x08);
    auto delegate = std::make_shared<POAttachmentTestSizeDelegate>();
    delegate->one = POAttachmentTestFixedHeight(68);
    observer->setDelegate(delegate);
    auto pictured = POAttachmentTestBulletin("pictured", 1, POAttachmentTestPicture(100, 50));
    ASSERT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(pictured, 0x08, false));
    EXPECT_EQ(delegate->thumbnails, (std::vector<FNSize>{FNSize{102, 68}}));
    EXPECT_EQ(pictured->composedAttachmentImageSizeWithObserver(*observer), (FNSize{102, 69}));
    EXPECT_EQ(pictured->composedAttachmentImageWithObserver(*observer), nullptr);
    EXPECT_TRUE(delegate->composedKeys.empty());

    int completions = 0;
    observer->getAttachmentImageForBulletinWithCompletion(pictured, [&] { ++completions; });
    EXPECT_EQ(completions, 0) << "the fetch answers later";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completions, 1);
    auto image = std::dynamic_pointer_cast<GXImage>(pictured->composedAttachmentImageWithObserver(*observer));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (FNSize{102, 68}));
    EXPECT_EQ(pictured->composedAttachmentImageSizeWithObserver(*observer), (FNSize{102, 69}));

    auto broken = POAttachmentTestBulletin("pictured", 1, FNData{'n', 'o', 't'});
    ASSERT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(broken, 0x08, false));
    EXPECT_EQ(broken->composedAttachmentImageSizeWithObserver(*observer), (FNSize{0, 0}));
    observer->getAttachmentImageForBulletinWithCompletion(broken, [&] { ++completions; });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(broken->composedAttachmentImageWithObserver(*observer), nullptr);
}
