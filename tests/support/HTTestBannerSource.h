#pragma once

#include "bulletins/HTBannerController.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "toolkit/PWView.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A banner item as a test wants it: its name, where it may show, whether it sticks, and a sound
// that plays until the test ends it.
class HTTestBannerItem : public HTUIBannerItem {
public:
    explicit HTTestBannerItem(std::string name) : name_(std::move(name)) {}

    std::string name_;
    bool sticky_ = false;
    bool showsWhileLocked_ = false;
    bool hasSound_ = false;
    std::function<void()> soundCompletion_;

    bool isSticky() const override { return sticky_; }
    bool canShowWhileLocked() const override { return showsWhileLocked_; }
    bool shouldPlayLightsAndSirens() const override { return hasSound_; }
    bool playSoundInEvironments(unsigned, std::function<void()> completion) override
    {
        soundCompletion_ = std::move(completion);
        return hasSound_;
    }
    void stopSound() override { soundCompletion_ = nullptr; }
    void endSound()
    {
        if (auto completion = std::exchange(soundCompletion_, nullptr))
            completion();
    }
    std::string description() const override { return "<HTTestBannerItem: " + name_ + ">"; }
};

// A banner source of a test: items queued in order, a plain view per context, and a record of
// what each banner went through ("name appeared", "name dismissed 2" with the view's reason).
class HTTestBannerSource : public HTUIBannerSource {
public:
    std::deque<std::shared_ptr<HTTestBannerItem>> queue_;
    std::vector<std::string> events_;
    std::function<std::shared_ptr<PWView>(const std::shared_ptr<HTUIBannerContext>&)> makeView_;

    static std::string nameOf(const std::shared_ptr<HTUIBannerContext>& context)
    {
        auto item = context ? std::dynamic_pointer_cast<HTTestBannerItem>(context->item()) : nullptr;
        return item ? item->name_ : "?";
    }
    std::shared_ptr<HTTestBannerItem> add(const std::string& name)
    {
        auto item = std::make_shared<HTTestBannerItem>(name);
        queue_.push_back(item);
        return item;
    }

    // HTUIBannerSource
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return queue_.empty() ? nullptr : queue_.front();
    }
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        if (queue_.empty())
            return nullptr;
        auto item = queue_.front();
        queue_.pop_front();
        return item;
    }
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) override
    {
        if (makeView_)
            return makeView_(context);
        auto view = std::make_shared<NamedView>(nameOf(context));
        return view;
    }
    void bannerViewDidAppear(const std::shared_ptr<PWView>& view) override { events_.push_back(name(view) + " appeared"); }
    void bannerViewDidDismissForReason(const std::shared_ptr<PWView>& view, int reason) override
    {
        events_.push_back(name(view) + " dismissed " + std::to_string(reason));
    }

private:
    struct NamedView : PWView {
        explicit NamedView(std::string name) : name_(std::move(name)) {}
        std::string name_;
    };
    static std::string name(const std::shared_ptr<PWView>& view)
    {
        if (auto named = std::dynamic_pointer_cast<NamedView>(view))
            return named->name_;
        return "view";
    }
};

// Registers a source with the main-screen banner target and queues one banner for it; the
// banner is on screen when this returns.
inline std::shared_ptr<HTTestBannerSource> HTTestShowBanner(const std::string& name = "banner")
{
    auto banners = HTBannerController::sharedInstance();
    auto source = std::make_shared<HTTestBannerSource>();
    banners->registerSource(source);
    // Whatever the lock state of the test's device.
    source->add(name)->showsWhileLocked_ = true;
    banners->signalSource(source);
    FNRunLoopTesting::runUntilIdleForTesting();
    // Past the wait of a new target and the one after a banner that went.
    FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kReplaceInterval);
    FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kBannerAnimationDuration);
    return source;
}
