#pragma once

#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerTargetManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A banner target of a test: writes down what its sources ask of it ("register", "signal",
// "withdraw", "modal <action>", "cache", "uncache") and shows the context and modality a test
// gives it, for the screen idiom it is told.
class HTTestBannerTarget : public HTUIBannerTargetImplementation {
public:
    std::vector<std::string> events;
    std::shared_ptr<HTUIBannerContext> current;
    bool modal = false;
    int idiom = 0;

    void registerSource(const std::shared_ptr<HTUIBannerSource>&) override { events.push_back("register"); }
    void unregisterSource(const std::shared_ptr<HTUIBannerSource>&) override { events.push_back("unregister"); }
    void signalSource(const std::shared_ptr<HTUIBannerSource>&) override { events.push_back("signal"); }
    void modallyPresentBannerWithContext(const std::shared_ptr<HTUIBannerContext>& context) override
    {
        events.push_back("modal " + context->presentingActionIdentifier().value_or("-"));
        current = context;
    }
    bool isShowingModalBanner() const override { return modal; }
    std::shared_ptr<HTUIBannerContext> currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>&) override
    {
        return current;
    }
    void dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>&) override
    {
        events.push_back("withdraw");
        current = nullptr;
    }
    void cacheBannerForContextWithCompletion(const std::shared_ptr<HTUIBannerContext>&, std::function<void()> completion) override
    {
        events.push_back("cache");
        completion();
    }
    void removeCachedBannerForContext(const std::shared_ptr<HTUIBannerContext>&) override { events.push_back("uncache"); }
    const void* bannerTargetIdentifier() const override { return this; }
    int bannerTargetIdiom() const override { return idiom; }
};
