/*
 * Checks HTIconModel as a registry of leaf icons: what it announces, what its lookups return and
 * which icons count as visible. The first group of tests fills a model by hand, without a store or
 * data source. The second boots the demo phone and lets loadAllIcons() fill the model from the
 * installed applications, web clips and the delegate's placeholders. NotificationLog turns the
 * model's notifications into texts in order of arrival, so it has to be created before the calls
 * it should record.
 */
#include "iconmodel/HTIconModel.h"

#include "HTIconTestSupport.h"
#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholder.h"
#include "support/HTPlaceholderSupport.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <gtest/gtest.h>

namespace {

// Records the model's notifications: name, and the identifiers of the icons under "icon".
class NotificationLog {
public:
    // The callbacks capture this, so a log must stay at one address while it is registered; it is
    // only used as a fixture member or a local variable and never copied. The model is passed
    // along with each name because the shell tests have a second model, the controller's own,
    // alive at the same time.
    explicit NotificationLog(const std::shared_ptr<HTIconModel>& model)
    {
        for (const char* name : {HTIconModelWillReloadIconsNotification, HTIconModelDidReloadIconsNotification,
                                 HTIconModelVisibilityDidChangeNotification, HTIconModelDidAddIconNotification,
                                 HTIconModelDidReplaceIconNotification, HTIconModelWillRemoveIconNotification})
            observations.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, model, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
                    std::string entry = note->name();
                    // Reload and visibility notifications carry no icon here, so their entry is
                    // the bare name; an addition reads "HTIconModelDidAddIconNotification a".
                    // Reading the identifier without a check relies on the registry ignoring icons
                    // that have none.
                    if (auto icon = note->userInfo()["icon"].asObjectOf<HTLeafIcon>())
                        entry += " " + *icon->leafIdentifier();
                    entries.push_back(entry);
                    infos.push_back(note->userInfo());
                }));
    }
    std::vector<std::string> entries;
    std::vector<FNValue> infos;
    // Members are destroyed in reverse order, so these handles go before the vectors the callbacks
    // write to.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
};

// A delegate with the placeholders a test gives.
class TestDelegate : public HTIconController {
public:
    // Keyed by the application's identifier. The map must be filled before loadAllIcons(), the
    // call whose result depends on it.
    HTApplicationPlaceholdersByDisplayID placeholdersByDisplayIDForIconModel(HTIconModel&) override { return placeholders; }
    HTApplicationPlaceholdersByDisplayID placeholders;
};

// A leaf icon with restriction tags.
class TaggedIcon : public HTLeafIcon {
public:
    // The one identifier serves as both leaf and bundle identifier.
    TaggedIcon(std::string identifier, std::set<std::string> tags) : HTLeafIcon(identifier, identifier), tags_(std::move(tags)) {}
    std::set<std::string> tags() const override { return tags_; }
    std::set<std::string> tags_;
};

class HTIconModelTest : public HTIconTestCase {
protected:
    // Null store and data source are enough, since the tests on this fixture never lay out or load
    // icons.
    std::shared_ptr<HTIconModel> model = HTIconModel::withStoreApplicationDataSource(nullptr, nullptr);
    // Must stay below model: members are initialized in declaration order, and the log registers
    // for that model in its constructor.
    NotificationLog log{model};
};

} // namespace

// Registering posts an addition, a different icon a replacement, the same object nothing;
// removal posts before; icons without leaf identifiers are ignored.
TEST_F(HTIconModelTest, RegistryNotifications)
{
    // Six calls leave three entries. The second add of the same object, the plain HTIcon and the
    // removal of "missing" are silent.
    auto first = HTLeafIcon::withLeafIdentifierApplicationBundleID("a", "a");
    model->addIcon(first);
    model->addIcon(first);
    model->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("a", "a"));
    model->addIcon(std::make_shared<HTIcon>());
    model->removeIconForIdentifier("missing");
    model->removeIconForIdentifier("a");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"HTIconModelDidAddIconNotification a",
                                                     "HTIconModelDidReplaceIconNotification a",
                                                     "HTIconModelWillRemoveIconNotification a"}));
    EXPECT_FALSE(model->leafIconForIdentifier("a"));
    EXPECT_FALSE(model->leafIconForIdentifier(std::nullopt));
}

// Lookups follow every change of the registry: a replacement, a removal and a new addition, and
// a registry set whole.
TEST_F(HTIconModelTest, LookupsFollowTheRegistry)
{
    // Two objects share one identifier, so the comparisons below can tell by pointer which of them
    // is registered.
    auto first = HTLeafIcon::withLeafIdentifierApplicationBundleID("a", "a");
    auto second = HTLeafIcon::withLeafIdentifierApplicationBundleID("a", "a");
    model->addIcon(first);
    model->addIcon(second);
    EXPECT_EQ(model->leafIconForIdentifier("a"), second);
    model->removeIconForIdentifier("a");
    // Putting the first object back shows that a lookup does not hold on to the second one after
    // its removal.
    model->addIcon(first);
    EXPECT_EQ(model->leafIconForIdentifier("a"), first);
    // The icon's own leaf identifier is still "a", but it is registered under "b". Lookup goes by
    // the registry key, so "b" finds it and "a" finds nothing.
    model->setLeafIconsByIdentifier(HTIconModel::Registry{{"b", second}});
    EXPECT_FALSE(model->leafIconForIdentifier("a"));
    EXPECT_EQ(model->leafIconForIdentifier("b"), second);
    // An unset registry is accepted and answers lookups as an empty one would.
    model->setLeafIconsByIdentifier(std::nullopt);
    EXPECT_FALSE(model->leafIconForIdentifier("b"));
}

// Visibility: hidden bundle identifiers, the web-application tag, and tags as a whitelist.
TEST_F(HTIconModelTest, VisibilityRules)
{
    auto plain = HTLeafIcon::withLeafIdentifierApplicationBundleID("plain", "plain");
    auto tagged = std::make_shared<TaggedIcon>("tagged", std::set<std::string>{"games"});
    model->addIcon(plain);
    model->addIcon(tagged);
    EXPECT_TRUE(model->isIconVisible(plain));
    EXPECT_FALSE(model->isIconVisible(tagged)) << "with no tags set, a tagged icon is hidden";
    EXPECT_FALSE(model->isIconVisible(nullptr));

    // Drops the two additions above so that the counts below cover visibility changes alone.
    log.entries.clear();
    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    ASSERT_EQ(log.entries, std::vector<std::string>{"HTIconModelVisibilityDidChangeNotification"});
    EXPECT_EQ(log.infos.back(), FNValue::dictionary()) << "the first setting posts even without change";
    // Setting the same tags again posts nothing, so the count stays at 1.
    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    EXPECT_EQ(log.entries.size(), 1u);

    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({"games"}, {});
    EXPECT_TRUE(model->isIconVisible(tagged));
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.infos.back()[HTIconModelIconsToShowKey].count(), 1u);
    // The side without changes is left out of the dictionary altogether, not sent as an empty
    // list.
    EXPECT_FALSE(log.infos.back().contains(HTIconModelIconsToHideKey));
    // "games" is now both visible and hidden, and hidden wins: the tagged icon disappears again
    // and is reported under the hide key.
    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({"games"}, {"games"});
    EXPECT_FALSE(model->isIconVisible(tagged));
    EXPECT_EQ(log.infos.back()[HTIconModelIconsToHideKey].count(), 1u);
    EXPECT_EQ(model->visibleIconIdentifiers(), std::vector<std::string>{"plain"});
}

// The downloading icon of a bundle identifier is found only for that bundle identifier.
TEST_F(HTIconModelTest, DownloadingIconLookUp)
{
    auto icon = HTDownloadingIcon::withApplicationPlaceholder(placeholderFor("a.b", "A"));
    model->addIcon(icon);
    EXPECT_EQ(model->downloadingIconForBundleIdentifier("a.b"), icon);
    EXPECT_FALSE(model->downloadingIconForBundleIdentifier(std::nullopt));
    EXPECT_EQ(model->expectedIconForDisplayIdentifier("a.b"), icon);
    // The leaf identifier ends in "x.y", but the object is no HTDownloadingIcon and its bundle
    // identifier is "other". A matching identifier text alone must not be enough for the lookup.
    auto impostor = std::make_shared<HTLeafIcon>("com.varnel.downloadingicon-x.y", "other");
    model->addIcon(impostor);
    EXPECT_FALSE(model->downloadingIconForBundleIdentifier("x.y"));
}

namespace {

// The demo phone, booted and unlocked, with a web clip stored and the main display's model made.
class HTIconModelShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // Written before boot() so that the clip is already on the device when icons are loaded.
        // The directory name gives the identifier "clip1" used for the lookup, and Title becomes
        // the display name.
        writePlist("/home/Library/WebClips/clip1.webclip/Info.plist",
                   FNValue::dictionary({{"Title", "News"}, {"URL", "https://example.com"}, {"FullScreen", false}}));
        boot();
    }
};

} // namespace

// One model for the main display: an icon for every application of the demo device and every web
// clip, announced between the reload notifications.
TEST_F(HTIconModelShellTest, RegistersEveryApplicationAndWebClip)
{
    auto controller = HTIconController::sharedInstance();
    // A model separate from the controller's own, so that the log can be attached before
    // loadAllIcons() runs.
    auto model = HTIconModel::withStoreApplicationDataSource(nullptr, controller);
    model->setDelegate(controller);
    NotificationLog log(model);
    model->loadAllIcons();

    const auto applications = HTApplicationController::sharedInstance()->allApplications();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_GE(applications.size(), 20u);
    for (const auto& application : applications) {
        auto icon = model->applicationIconForBundleIdentifier(application->bundleIdentifier());
        ASSERT_TRUE(icon) << application->bundleIdentifier();
        EXPECT_EQ(icon->application(), application);
    }
    auto clip = model->bookmarkIconForWebClipIdentifier("clip1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->displayName(), "News");
    // Built from the clip's identifier, not from the URL in its property list.
    EXPECT_EQ(clip->launchURL(), "webapp:clip1");
    EXPECT_EQ(model->leafIcons().size(), applications.size() + 1);
    ASSERT_GE(log.entries.size(), 2u);
    EXPECT_EQ(log.entries.front(), HTIconModelWillReloadIconsNotification);
    EXPECT_EQ(log.entries.back(), HTIconModelDidReloadIconsNotification);
    // One addition per application, one for the web clip and the two reload notifications: 20
    // applications would give 23 entries and 21 icons.
    EXPECT_EQ(log.entries.size(), applications.size() + 3);

    // The controller's own model is the same registry.
    EXPECT_EQ(controller->model()->leafIcons().size(), applications.size() + 1);
}

// A placeholder for an installed application: the downloading icon takes the application's place.
TEST_F(HTIconModelShellTest, DownloadReplacesTheApplicationsIcon)
{
    auto delegate = std::make_shared<TestDelegate>();
    // The placeholder names an application that is installed on the demo device, so there are two
    // candidates for one place and only the downloading icon may remain.
    delegate->placeholders["com.varnel.notes"] = placeholderFor("com.varnel.notes", "Notes");
    auto model = HTIconModel::withStoreApplicationDataSource(nullptr, delegate);
    model->setDelegate(delegate);
    model->loadAllIcons();
    EXPECT_FALSE(model->applicationIconForBundleIdentifier("com.varnel.notes"));
    ASSERT_TRUE(model->downloadingIconForBundleIdentifier("com.varnel.notes"));
}

// A locale change reaches every registered icon.
TEST_F(HTIconModelShellTest, LocaleChangesReachTheIcons)
{
    // This is the controller's own model, not one built for the test.
    auto model = HTIconController::sharedInstance()->model();
    auto icon = model->applicationIconForBundleIdentifier("com.varnel.notes");
    auto observer = std::make_shared<HTRecordingIconObserver>();
    icon->addObserver(observer);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTCurrentLocaleDidChangeNotification);
    // Exactly one: an icon told twice about the same change would count 2.
    EXPECT_EQ(observer->count("accessories"), 1u);
}
