#include "core/HTRecycledViewsContainer.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTPlaceholderIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "iconmodel/HTIconTestSupport.h"
#include "iconmodel/HTTestIconModelDelegate.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

namespace {

// A named icon with a badge, as the home screen shows one.
class HTMapTestIcon : public HTIcon {
public:
    explicit HTMapTestIcon(std::string name) : name_(std::move(name)) {}
    std::optional<std::string> displayNameForLocation(int) const override { return name_; }
    std::optional<std::string> accessoryTextForLocation(int) const override { return badge; }
    int accessoryTypeForLocation(int) const override { return badge ? 1 : 0; }
    std::optional<std::string> badge;

private:
    std::string name_;
};

// Folder icons get folder views; the dock set holds icons at location 3; spare views wait in the
// test's window up to the limit; prepared classes and targets as the test sets.
class HTMapTestDelegate : public HTIconViewMapDelegate {
public:
    HTViewClass iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>& icon, int) override
    {
        return std::dynamic_pointer_cast<HTFolderIcon>(icon) ? HTViewClass::of<HTFolderIconView>()
                                                              : HTViewClass::of<HTIconView>();
    }
    int viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>& icon) override
    {
        return dock.count(icon) ? 3 : 1;
    }
    std::optional<std::vector<HTViewClass>> viewMapShouldPrepareViewsOfClasses(HTIconViewMap&) override
    {
        if (prepareTarget == 0)
            return std::nullopt;
        return std::vector<HTViewClass>{HTViewClass::of<HTIconView>()};
    }
    unsigned viewMapNumberOfViewsToPrepareOfClass(HTIconViewMap&, std::type_index) override { return prepareTarget; }
    void viewMapConfigureIconView(HTIconViewMap&, const std::shared_ptr<HTIconView>&) override { ++configured; }
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override { return limit; }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap&) override { return window; }

    std::set<std::shared_ptr<HTIcon>> dock;
    unsigned prepareTarget = 0;
    unsigned limit = 4;
    int configured = 0;
    std::shared_ptr<HTWindow> window;
};

class HTMapTestOwner : public HTTestIconModelDelegate, public HTIconModelApplicationDataSource {
public:
    HTMapTestOwner()
    {
        rows = 4;
        columns = 4;
    }
    std::vector<std::shared_ptr<HTApplication>> allApplications() override { return {}; }
    FNValue defaultIconState() override { return root({}); }
    std::set<std::string> firstPageLeafIdentifiers() override { return {}; }
};

class HTIconViewMapTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        delegate_->window = std::make_shared<HTWindow>(PWScreen::mainScreen(), "view map test");
        model_ = HTIconModel::withStoreApplicationDataSource(
            std::make_shared<HTIconModelMemoryStore>(root({FNValue::Array{"a", "b"}}), FNValue()), owner_);
        model_->setDelegate(owner_);
        install({"a", "b"});
        map_ = HTIconViewMap::withIconModelScreenDelegateViewDelegate(model_, PWScreen::mainScreen(), delegate_, nullptr);
        model_->layout();
    }
    void install(const std::vector<std::string>& identifiers)
    {
        HTIconModel::Registry registry;
        for (const std::string& identifier : identifiers)
            registry[identifier] = std::static_pointer_cast<HTLeafIcon>(leafIcons_(identifier));
        model_->setLeafIconsByIdentifier(std::move(registry));
    }
    static std::size_t labelUses(const std::shared_ptr<HTIconLabelImage>& image)
    {
        return image ? HTIconLabelImage::labelImageMap()->countForKey(image->countedMapKey()) : 0;
    }

    std::shared_ptr<HTMapTestOwner> owner_ = std::make_shared<HTMapTestOwner>();
    std::shared_ptr<HTMapTestDelegate> delegate_ = std::make_shared<HTMapTestDelegate>();
    std::shared_ptr<HTIconModel> model_;
    std::shared_ptr<HTIconViewMap> map_;
    HTIconsByName leafIcons_;
};

// No delegate, no map.
TEST_F(HTIconViewMapTest, NeedsADelegate)
{
    EXPECT_EQ(HTIconViewMap::withIconModelScreenDelegateViewDelegate(model_, PWScreen::mainScreen(), nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(log_.contains("No delegate specified for an HTIconViewMap."));
}

// One view per icon, configured and placed at the delegate's location; none for no icon or a
// placeholder; extra views stay out of the map and go back without touching it.
TEST_F(HTIconViewMapTest, OneViewPerIconAndExtraViews)
{
    auto a = leafIcons_("a");
    auto view = map_->iconViewForIcon(a);
    ASSERT_TRUE(view);
    EXPECT_EQ(map_->iconViewForIcon(a), view);
    EXPECT_EQ(map_->mappedIconViewForIcon(a), view);
    EXPECT_EQ(view->icon(), a);
    EXPECT_EQ(delegate_->configured, 1);
    EXPECT_EQ(map_->iconViewForIcon(nullptr), nullptr);
    auto placeholder = HTPlaceholderIcon::grabbedIconPlaceholder();
    EXPECT_EQ(map_->iconViewForIcon(placeholder), nullptr);
    EXPECT_EQ(map_->mappedViewCount(), 1u);

    auto phone = std::make_shared<HTMapTestIcon>("Phone");
    delegate_->dock.insert(phone);
    auto extra = map_->extraIconViewForIcon(phone);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->location(), 3);
    EXPECT_EQ(map_->mappedIconViewForIcon(phone), nullptr);
    map_->recycleIconView(extra);
    EXPECT_EQ(map_->mappedIconViewForIcon(a), view);
    EXPECT_EQ(map_->recycledViewCountOfClass(typeid(HTIconView)), 1u);
    // The spare view is made again for the next icon.
    EXPECT_EQ(map_->iconViewForIcon(leafIcons_("b")), extra);
}

// A view moves to another icon only when that icon needs exactly the same class.
TEST_F(HTIconViewMapTest, ReplacingAnIcon)
{
    auto a = leafIcons_("a");
    auto view = map_->iconViewForIcon(a);
    auto folder = std::make_shared<HTFolderIcon>(std::make_shared<HTFolder>());
    EXPECT_FALSE(map_->tryToReplaceIconWithIcon(a, folder));
    EXPECT_EQ(map_->mappedIconViewForIcon(a), view);
    auto other = std::make_shared<HTMapTestIcon>("Other");
    EXPECT_TRUE(map_->tryToReplaceIconWithIcon(a, other));
    EXPECT_EQ(map_->mappedIconViewForIcon(other), view);
    EXPECT_EQ(map_->mappedIconViewForIcon(a), nullptr);
    EXPECT_EQ(view->icon(), other);
}

// Caching checks the label, both shadows and the badge images out once each; re-caching keeps them
// shared; purging gives every one back.
TEST_F(HTIconViewMapTest, ImagesCheckedOutAndBackIn)
{
    auto icon = std::make_shared<HTMapTestIcon>("Calendar");
    icon->badge = "7";
    map_->iconAccessoriesDidUpdate(icon);
    auto label = map_->cachedLabelImageForIcon(icon);
    ASSERT_TRUE(label);
    EXPECT_EQ(labelUses(label), 1u);
    EXPECT_TRUE(map_->cachedLegibilityImageForIconStyle(icon, 1));
    const auto badges = map_->cachedAccessoryImagesForIcon(icon);
    ASSERT_FALSE(badges.empty());
    const auto badgeKey = badges.front()->countedMapKey();
    const std::size_t badgeUses = HTIconAccessoryImageCountedMap()->countForKey(badgeKey);
    map_->iconAccessoriesDidUpdate(icon);
    EXPECT_EQ(map_->cachedLabelImageForIcon(icon), label);
    EXPECT_EQ(labelUses(label), 1u);
    EXPECT_EQ(HTIconAccessoryImageCountedMap()->countForKey(badgeKey), badgeUses);

    auto view = map_->iconViewForIcon(icon);
    EXPECT_EQ(labelUses(label), 2u); // the view's label shares the map's
    map_->recycleViewForIcon(icon);
    map_->purgeIconFromMap(icon);
    EXPECT_EQ(map_->cachedLabelImageForIcon(icon), nullptr);
    EXPECT_TRUE(map_->cachedAccessoryImagesForIcon(icon).empty());
    EXPECT_EQ(HTIconAccessoryImageCountedMap()->countForKey(badgeKey), badgeUses - 1);
    view.reset();
}

// An icon that joins the model makes no image until it first gets a view, badge changes before
// then included; its first view shares the images the map then keeps, and they stay as the view goes.
TEST_F(HTIconViewMapTest, IconsAreWarmedUpByTheirFirstView)
{
    // A leaf icon with a label to draw.
    class NamedLeafIcon : public HTLeafIcon {
    public:
        NamedLeafIcon() : HTLeafIcon("c", "c") {}
        std::optional<std::string> displayNameForLocation(int) const override { return "Calendar"; }
    };
    auto a = leafIcons_.icons["c"] = std::make_shared<NamedLeafIcon>();
    install({"a", "b", "c"});
    model_->layout();
    map_->iconAccessoriesDidUpdate(a);
    EXPECT_EQ(map_->cachedLabelImageForIcon(a), nullptr);
    EXPECT_EQ(map_->cachedLegibilityImageForIconStyle(a, 2), nullptr);

    auto view = map_->iconViewForIcon(a);
    const auto label = map_->cachedLabelImageForIcon(a);
    ASSERT_TRUE(label);
    EXPECT_TRUE(map_->cachedLegibilityImageForIconStyle(a, 1));
    EXPECT_EQ(labelUses(label), 2u);
    map_->recycleViewForIcon(a);
    view.reset();
    EXPECT_EQ(map_->cachedLabelImageForIcon(a), label);
    model_->layout();
    EXPECT_EQ(map_->cachedLabelImageForIcon(a), label);
    EXPECT_EQ(map_->cachedLabelImageForIcon(leafIcons_("b")), nullptr);
}

// The map observes an icon of the model from its first view on, not before: a badge the icon
// posts before then makes nothing, one it posts afterwards (its view gone or not) renews its badge
// images; a layout reload observes only the icons shown.
TEST_F(HTIconViewMapTest, IconsAreObservedFromTheirFirstView)
{
    class BadgedLeafIcon : public HTLeafIcon {
    public:
        explicit BadgedLeafIcon(const std::string& identifier) : HTLeafIcon(identifier, identifier) {}
        std::optional<std::string> displayNameForLocation(int) const override { return "Mail"; }
        std::optional<std::string> accessoryTextForLocation(int) const override { return badge; }
        int accessoryTypeForLocation(int) const override { return badge ? 1 : 0; }
        void setBadge(std::optional<std::string> text)
        {
            badge = std::move(text);
            _notifyAccessoriesDidUpdate();
        }
        std::optional<std::string> badge;
    };
    auto shown = std::make_shared<BadgedLeafIcon>("s");
    auto later = std::make_shared<BadgedLeafIcon>("l");
    leafIcons_.icons["s"] = shown;
    leafIcons_.icons["l"] = later;
    install({"a", "b", "s", "l"});
    auto view = map_->iconViewForIcon(shown);
    model_->layout();
    EXPECT_TRUE(shown->hasObserver(map_.get()));
    EXPECT_FALSE(later->hasObserver(map_.get()));

    later->setBadge("3");
    EXPECT_TRUE(map_->cachedAccessoryImagesForIcon(later).empty());
    auto laterView = map_->iconViewForIcon(later);
    EXPECT_TRUE(later->hasObserver(map_.get()));
    const auto three = map_->cachedAccessoryImagesForIcon(later);
    ASSERT_FALSE(three.empty());
    map_->recycleViewForIcon(later);
    laterView.reset();
    later->setBadge("12");
    const auto twelve = map_->cachedAccessoryImagesForIcon(later);
    ASSERT_FALSE(twelve.empty());
    EXPECT_NE(twelve.front()->countedMapKeyString(), three.front()->countedMapKeyString());

    // An icon gone from the model is let go of at the next reload.
    install({"a", "b", "s"});
    model_->layout();
    EXPECT_FALSE(later->hasObserver(map_.get()));
    EXPECT_TRUE(map_->cachedAccessoryImagesForIcon(later).empty());
    EXPECT_TRUE(shown->hasObserver(map_.get()));
}

// A layout reload that drops an icon recycles its view and purges it; a kept icon keeps its view;
// removing an icon from the model does the same at once.
TEST_F(HTIconViewMapTest, LayoutReloadRecyclesIconsThatLeft)
{
    auto a = leafIcons_("a"), b = leafIcons_("b");
    auto viewA = map_->iconViewForIcon(a);
    auto viewB = map_->iconViewForIcon(b);
    install({"a"});
    model_->layout();
    EXPECT_EQ(map_->mappedIconViewForIcon(a), viewA);
    EXPECT_EQ(map_->mappedIconViewForIcon(b), nullptr);
    EXPECT_EQ(viewB->icon(), nullptr); // reset for reuse
    model_->removeIcon(a);
    EXPECT_EQ(map_->mappedIconViewForIcon(a), nullptr);
}

// After a layout reload the spare views of the delegate's classes are filled to the target, less
// the mapped ones, in the window's recycled-views container; at or above the target none are kept.
TEST_F(HTIconViewMapTest, PreparesViewsAheadAfterALayout)
{
    map_->iconViewForIcon(leafIcons_("a"));
    delegate_->prepareTarget = 3;
    model_->layout();
    EXPECT_EQ(map_->recycledViewCountOfClass(typeid(HTIconView)), 2u);
    const auto container = delegate_->window->recycledViewsContainer();
    EXPECT_EQ(container->subviews().size(), 2u);

    delegate_->prepareTarget = 1;
    model_->layout();
    EXPECT_EQ(map_->recycledViewCountOfClass(typeid(HTIconView)), 0u);
    EXPECT_TRUE(container->subviews().empty());
}

// Invalidating drops the views and images but keeps the delegate for questions.
TEST_F(HTIconViewMapTest, InvalidateRecyclesAndPurgesAll)
{
    auto icon = std::make_shared<HTMapTestIcon>("Clock");
    map_->iconViewForIcon(icon);
    map_->iconAccessoriesDidUpdate(icon);
    auto label = map_->cachedLabelImageForIcon(icon);
    map_->invalidate();
    EXPECT_EQ(map_->mappedViewCount(), 0u);
    EXPECT_EQ(map_->cachedLabelImageForIcon(icon), nullptr);
    EXPECT_TRUE(map_->iconViewMapDelegate());
}

} // namespace
