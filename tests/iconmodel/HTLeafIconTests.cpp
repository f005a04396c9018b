#include "iconmodel/HTLeafIcon.h"

#include "HTIconTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HTLeafIconTest : public HTIconTestCase {
protected:
    void SetUp() override { icon->addObserver(observer); }

    std::shared_ptr<HTLeafIcon> icon = HTLeafIcon::withLeafIdentifierApplicationBundleID("com.example.a", "com.example.a");
    std::shared_ptr<HTRecordingIconObserver> observer = std::make_shared<HTRecordingIconObserver>();
    std::shared_ptr<HTTestIconDataSource> application = std::make_shared<HTTestIconDataSource>(1, "Application");
    std::shared_ptr<HTTestIconDataSource> placeholder = std::make_shared<HTTestIconDataSource>(2, "Placeholder");
};

} // namespace

// A higher-priority source takes over with a reload and both notices; when it invalidates itself
// the lower one is active again.
TEST_F(HTLeafIconTest, HighestPriorityWinsAndInvalidationHandsBack)
{
    icon->addIconDataSource(application);
    EXPECT_EQ(icon->activeDataSource(), application);
    EXPECT_EQ(icon->displayName(), "Application");
    icon->getIconImage(2);
    observer->events.clear();

    icon->addIconDataSource(placeholder);
    EXPECT_EQ(icon->activeDataSource(), placeholder);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"accessories", "launch", "image"}));
    EXPECT_FALSE(icon->getCachedIconImage(2)) << "the switch purges the cache";
    EXPECT_EQ(icon->displayNameForLocation(8), "Placeholder 8");

    placeholder->postInvalidate();
    EXPECT_EQ(icon->activeDataSource(), application);
    EXPECT_EQ(icon->dataSources().size(), 1u);
}

// Of two sources of equal priority the first met stays active.
TEST_F(HTLeafIconTest, EqualPrioritiesKeepTheFirst)
{
    auto other = std::make_shared<HTTestIconDataSource>(1, "Other");
    icon->addIconDataSource(application);
    observer->events.clear();
    icon->addIconDataSource(other);
    EXPECT_EQ(icon->activeDataSource(), application);
    EXPECT_TRUE(observer->events.empty());
}

// A removed source is no longer heard; removing the last source tells nobody and keeps the images.
TEST_F(HTLeafIconTest, RemovedSourcesAreNotHeard)
{
    icon->addIconDataSource(application);
    auto image = icon->getIconImage(2);
    observer->events.clear();
    icon->removeIconDataSource(application);
    EXPECT_TRUE(observer->events.empty());
    EXPECT_EQ(icon->getCachedIconImage(2), image);
    application->postChange();
    application->postGeneratedImage(2);
    EXPECT_TRUE(observer->events.empty());
    EXPECT_FALSE(icon->displayName());
    EXPECT_FALSE(icon->launchEnabled());
}

// Change notices reach the observers without a reload; an image notice for a format stores it in
// its slot even when the format is not normally cached; without a format the cache is purged.
TEST_F(HTLeafIconTest, FollowsTheActiveSourcesNotifications)
{
    icon->addIconDataSource(application);
    icon->getIconImage(2);
    observer->events.clear();
    application->postChange();
    EXPECT_EQ(observer->events, (std::vector<std::string>{"accessories", "launch"}));
    EXPECT_TRUE(icon->getCachedIconImage(2));

    observer->events.clear();
    application->postGeneratedImage(5);
    ASSERT_TRUE(icon->getCachedIconImage(5));
    EXPECT_EQ(icon->getCachedIconImage(5)->size().width, 6);
    EXPECT_TRUE(icon->getCachedIconImage(2));
    EXPECT_EQ(observer->events, (std::vector<std::string>{"image"}));

    application->postGeneratedImage(std::nullopt);
    EXPECT_FALSE(icon->getCachedIconImage(5));
}

// Icons sharing a source hear it in the order they took it up as their active one, also when one
// takes it up again after another source stood in.
TEST_F(HTLeafIconTest, IconsSharingASourceHearItInTheOrderTheyTookItUp)
{
    class NamingObserver : public HTIconObserver {
    public:
        void iconImageDidUpdate(const std::shared_ptr<HTIcon>& icon) override { record(icon, "image"); }
        void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override { record(icon, "accessories"); }
        void record(const std::shared_ptr<HTIcon>& icon, const std::string& event)
        {
            events.push_back(icon->leafIdentifier().value_or("?") + ":" + event);
        }
        std::vector<std::string> events;
    };
    auto named = std::make_shared<NamingObserver>();
    auto other = HTLeafIcon::withLeafIdentifierApplicationBundleID("com.example.b", "com.example.b");
    icon->addObserver(named);
    other->addObserver(named);
    icon->addIconDataSource(application);
    other->addIconDataSource(application);
    named->events.clear();
    application->postChange();
    EXPECT_EQ(named->events, (std::vector<std::string>{"com.example.a:accessories", "com.example.b:accessories"}));

    icon->addIconDataSource(placeholder);
    placeholder->postInvalidate();
    ASSERT_EQ(icon->activeDataSource(), application);
    named->events.clear();
    application->postChange();
    application->postGeneratedImage(2);
    EXPECT_EQ(named->events, (std::vector<std::string>{"com.example.b:accessories", "com.example.a:accessories",
                                                       "com.example.b:image", "com.example.a:image"}));

    other->removeIconDataSource(application);
    other->addIconDataSource(application);
    named->events.clear();
    application->postChange();
    EXPECT_EQ(named->events, (std::vector<std::string>{"com.example.a:accessories", "com.example.b:accessories"}));
}

// Without a source: generic image, no name, base progress and badge, no launch and no uninstall.
TEST_F(HTLeafIconTest, WithoutSourcesTheIconStillWorks)
{
    EXPECT_TRUE(icon->getIconImage(2));
    EXPECT_FALSE(icon->displayName());
    EXPECT_FALSE(icon->canTightenLabel());
    EXPECT_EQ(icon->progressState(), 0);
    icon->setBadge("x");
    EXPECT_EQ(icon->badgeNumberOrString(), FNValue("x"));
    EXPECT_FALSE(icon->launchEnabled());
    EXPECT_FALSE(icon->isUninstallSupported());
    icon->launchFromLocationContext(1, FNValue());
}

// Forwarding: badge, launch and uninstall go to the source that was active when marked.
TEST_F(HTLeafIconTest, ForwardsToTheActiveSource)
{
    icon->addIconDataSource(application);
    application->badge = 4;
    EXPECT_EQ(icon->badgeNumberOrString(), FNValue(4));
    EXPECT_EQ(icon->accessoryTypeForLocation(1), 1);
    icon->launchFromLocationContext(1, FNValue());
    EXPECT_EQ(application->launches, std::vector<int>{1});

    icon->setUninstalled();
    icon->addIconDataSource(placeholder);
    icon->completeUninstall();
    EXPECT_EQ(application->uninstalls, 1);
    EXPECT_EQ(placeholder->uninstalls, 0);
    icon->completeUninstall();
    EXPECT_EQ(application->uninstalls, 1) << "the source is forgotten once told";
}

// Equality by leaf identifier; a copy carries the uninstalled state, the source at uninstallation
// and the attached sources, and chooses its own active one.
TEST_F(HTLeafIconTest, EqualityAndCopies)
{
    EXPECT_TRUE(icon->isEqual(HTLeafIcon::withLeafIdentifierApplicationBundleID("com.example.a", std::nullopt).get()));
    EXPECT_FALSE(icon->isEqual(HTLeafIcon::withLeafIdentifierApplicationBundleID("com.example.b", std::nullopt).get()));
    EXPECT_FALSE(icon->isEqual(nullptr));
    EXPECT_TRUE(icon->isLeafIcon());
    EXPECT_EQ(icon->nodeIdentifier(), HTIconNodeIdentifier("com.example.a"));

    icon->addIconDataSource(application);
    icon->setUninstalled();
    icon->addIconDataSource(placeholder);
    auto copy = icon->copy();
    EXPECT_NE(copy, icon);
    EXPECT_TRUE(copy->isUninstalled());
    EXPECT_EQ(copy->dataSourceAtUninstallation(), application);
    EXPECT_EQ(copy->activeDataSource(), placeholder);
    EXPECT_EQ(copy->dataSources().size(), 2u);
    EXPECT_NE(icon->description().find(" com.example.a"), std::string::npos);
}

// Detaching by class removes only sources of that class.
TEST_F(HTLeafIconTest, RemoveSourcesOfClass)
{
    class OtherSource : public HTTestIconDataSource {
    public:
        OtherSource() : HTTestIconDataSource(5, "Other") {}
    };
    auto other = std::make_shared<OtherSource>();
    icon->addIconDataSource(application);
    icon->addIconDataSource(other);
    EXPECT_EQ(icon->activeDataSource(), other);
    icon->removeIconDataSourcesOfClass<OtherSource>();
    EXPECT_EQ(icon->activeDataSource(), application);
    icon->removeIconDataSourcesOfClass<HTTestIconDataSource>();
    EXPECT_TRUE(icon->dataSources().empty());
}
