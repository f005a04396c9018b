#include "core/HTRecycledViewsContainer.h"
#include "core/HTWindow.h"
#include "foundation/FNAssert.h"
#include "homescreen/lists/HTCountedMap.h"
#include "homescreen/lists/HTReusableView.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A pooled view that counts its resets.
class HTCountingReusableView : public PWView, public HTReusableView {
public:
    void prepareForReuse() override { ++resets; }
    int resets = 0;
};
class HTOtherReusableView : public HTCountingReusableView {};

// Allows a fixed number of spare views per class and parks them in one window.
class HTFixedLimitViewMapDelegate : public HTReusableViewMapDelegate {
public:
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override { return limit; }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap&) override { return window; }
    unsigned limit = 2;
    std::shared_ptr<HTWindow> window;
};

class HTReusableViewMapTest : public testing::Test {
protected:
    HTReusableViewMapTest()
    {
        delegate_->window = std::make_shared<HTWindow>(nullptr, "recycled views");
        map_ = std::make_shared<HTReusableViewMap>(delegate_);
    }
    // A view of the class, placed in the delegate's window.
    template <typename T> std::shared_ptr<T> viewInWindow()
    {
        auto view = map_->viewOfClass<T>();
        delegate_->window->addSubview(view);
        return view;
    }
    std::size_t spare() const { return map_->recycledViewCountOfClass(typeid(HTCountingReusableView)); }

    std::shared_ptr<HTFixedLimitViewMapDelegate> delegate_ = std::make_shared<HTFixedLimitViewMapDelegate>();
    std::shared_ptr<HTReusableViewMap> map_;
};

// A view from an empty pool is new; a given-back one is reset, parked hidden in the window's
// container and handed out again, leaving the set one smaller.
TEST_F(HTReusableViewMapTest, RecycledViewIsResetParkedAndReused)
{
    auto first = viewInWindow<HTCountingReusableView>();
    auto second = viewInWindow<HTCountingReusableView>();
    EXPECT_NE(first, second);

    map_->recycleView(first);
    map_->recycleView(second);
    EXPECT_EQ(first->resets, 1);
    EXPECT_EQ(first->superview(), delegate_->window->recycledViewsContainer());
    EXPECT_TRUE(delegate_->window->recycledViewsContainer()->isHidden());
    EXPECT_EQ(spare(), 2u);

    auto reused = map_->viewOfClass<HTCountingReusableView>();
    EXPECT_TRUE(reused == first || reused == second);
    EXPECT_EQ(spare(), 1u);
}

// Classes are pooled apart, by exact class: a subclass's spare view never answers its base class.
TEST_F(HTReusableViewMapTest, ViewsArePooledByExactClass)
{
    auto other = viewInWindow<HTOtherReusableView>();
    map_->recycleView(other);
    EXPECT_EQ(spare(), 0u);
    EXPECT_NE(std::static_pointer_cast<PWView>(map_->viewOfClass<HTCountingReusableView>()),
              std::static_pointer_cast<PWView>(other));
    EXPECT_EQ(map_->viewOfClass<HTOtherReusableView>(), other);
}

// What happens to a given-back view, by the pool's state: kept and parked, kept without a
// superview, or dropped.
TEST_F(HTReusableViewMapTest, GivingBackByPoolState)
{
    struct Case {
        const char* name;
        unsigned limit;
        bool inWindow;
        bool invalidated;
        std::size_t spareAfter;
        bool parked;
    };
    const Case cases[] = {
        {"below the limit, in the window", 2, true, false, 1, true},
        {"at the limit", 0, true, false, 0, false},
        {"outside the window", 2, false, false, 1, false},
        {"after invalidate", 2, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = std::make_shared<HTReusableViewMap>(delegate_);
        delegate_->limit = c.limit;
        auto parent = std::make_shared<PWView>();
        if (c.inWindow)
            delegate_->window->addSubview(parent);
        auto view = map->viewOfClass<HTCountingReusableView>();
        parent->addSubview(view);
        if (c.invalidated)
            map->invalidate();

        map->recycleView(view);
        EXPECT_EQ(map->recycledViewCountOfClass(typeid(HTCountingReusableView)), c.spareAfter);
        EXPECT_EQ(view->superview() == delegate_->window->recycledViewsContainer(), c.parked);
        if (!c.parked) {
            EXPECT_EQ(view->superview(), nullptr);
        }
        EXPECT_EQ(view->resets, c.spareAfter ? 1 : 0);
        parent->removeFromSuperview();
    }
}

// A delegate that gives no window still lets views be kept, off any superview.
TEST_F(HTReusableViewMapTest, NoWindowKeepsViewsWithoutSuperview)
{
    delegate_->window = nullptr;
    auto parent = std::make_shared<PWView>();
    auto view = map_->viewOfClass<HTCountingReusableView>();
    parent->addSubview(view);
    map_->recycleView(view);
    EXPECT_EQ(spare(), 1u);
    EXPECT_EQ(view->superview(), nullptr);
}

// Purging or destroying the map takes every parked view out of the window.
TEST_F(HTReusableViewMapTest, PurgeAndDestructionEmptyTheContainer)
{
    auto container = delegate_->window->recycledViewsContainer();
    map_->recycleView(viewInWindow<HTCountingReusableView>());
    map_->recycleView(viewInWindow<HTOtherReusableView>());
    ASSERT_EQ(container->subviews().size(), 2u);

    map_->purgeViewsForClass(typeid(HTOtherReusableView));
    EXPECT_EQ(container->subviews().size(), 1u);
    EXPECT_EQ(spare(), 1u);

    map_.reset();
    EXPECT_TRUE(container->subviews().empty());
}

// A shared value with the key it is stored under.
class HTKeyedValue : public FNObject, public HTCountedMapValue {
public:
    explicit HTKeyedValue(FNValue key) : key_(std::move(key)) {}
    FNValue countedMapKey() const override { return key_; }

private:
    FNValue key_;
};

// An object key with value equality, as label parameters are.
class HTNamedKey : public FNObject {
public:
    explicit HTNamedKey(std::string name) : name_(std::move(name)) {}
    bool isEqual(const FNObject* other) const override
    {
        auto named = dynamic_cast<const HTNamedKey*>(other);
        return named && named->name_ == name_;
    }
    std::size_t hash() const override { return std::hash<std::string>()(name_); }

private:
    std::string name_;
};

class HTCountedMapTest : public testing::Test {
protected:
    HTCountedMap::Value checkout(const FNValue& key)
    {
        return map_.checkoutValueForKeyCreationBlock(key, [this](const FNValue& requested) {
            ++made_;
            return std::make_shared<HTKeyedValue>(requested);
        });
    }
    HTCountedMap map_;
    int made_ = 0;
};

// The first check-out makes the value, the second shares it; it leaves the map only with the
// second check-in.
TEST_F(HTCountedMapTest, SharedUntilLastCheckin)
{
    auto first = checkout("Mail");
    auto second = checkout("Mail");
    EXPECT_EQ(first, second);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(map_.countForKey("Mail"), 2u);

    map_.checkinValue(first);
    EXPECT_EQ(map_.valueForKey("Mail"), first);
    map_.checkinValue(second);
    EXPECT_EQ(map_.valueForKey("Mail"), nullptr);

    checkout("Mail");
    EXPECT_EQ(made_, 2);
}

// Object keys match by value equality, so equal parameters share one value.
TEST_F(HTCountedMapTest, ObjectKeysMatchByEquality)
{
    auto first = checkout(FNValue(std::make_shared<HTNamedKey>("label")));
    auto second = checkout(FNValue(std::make_shared<HTNamedKey>("label")));
    EXPECT_EQ(first, second);
    EXPECT_EQ(made_, 1);
}

// Checking in an equal but different object, a value without a key, or nothing changes nothing.
TEST_F(HTCountedMapTest, CheckinOfAnotherObjectIsIgnored)
{
    auto stored = checkout("Notes");
    HTKeyedValue equal("Notes");
    HTKeyedValue keyless{FNValue()};
    map_.checkinValue(&equal);
    map_.checkinValue(&keyless);
    map_.checkinValue(static_cast<const HTCountedMapValue*>(nullptr));
    EXPECT_EQ(map_.countForKey("Notes"), 1u);
    EXPECT_EQ(map_.valueForKey("Notes"), stored);
}

// Without a key or a block nothing is made or counted.
TEST_F(HTCountedMapTest, NoKeyOrNoBlockGivesNothing)
{
    EXPECT_EQ(checkout(FNValue()), nullptr);
    EXPECT_EQ(map_.checkoutValueForKeyCreationBlock("Maps", nullptr), nullptr);
    EXPECT_EQ(made_, 0);
    EXPECT_EQ(map_.count(), 0u);
    EXPECT_EQ(map_.countForKey("Maps"), 0u);
}

// A block that makes a value under another key is a programming error, named with both keys.
TEST_F(HTCountedMapTest, CreationBlockWithOtherKeyAsserts)
{
    try {
        map_.checkoutValueForKeyCreationBlock(
            "asked", [](const FNValue&) { return std::make_shared<HTKeyedValue>(FNValue("made")); });
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_STREQ(exception.what(),
                     "creationBlock produced a value with a countedMapKey (made) different than requested (asked)");
    }
    EXPECT_EQ(map_.count(), 0u);
}

} // namespace
