#pragma once

// The state of running view animations, shared by the animation code and the hit test.

#include "toolkit/PWView.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// One animate call: the properties it animates, and its completion, run once.
struct PWView::AnimationGroup {
    Completion completion;
    std::shared_ptr<FNCancellable> timer;
    std::vector<std::pair<std::weak_ptr<PWView>, AnimatedProperty>> entries;
    int live = 0;
    // Whether the views it moves keep taking touches meanwhile.
    bool allowsUserInteraction = false;
    bool started = false;
    bool finished = true;
    bool done = false;

    void complete(bool flag)
    {
        if (done)
            return;
        done = true;
        if (timer)
            timer->cancel();
        if (auto block = std::move(completion))
            block(flag);
    }
    void completeOnNextTurn(const std::shared_ptr<AnimationGroup>& self, bool flag)
    {
        FNQueue::main()->async([self, flag] { self->complete(flag); });
    }
    void endOfTime(const std::shared_ptr<AnimationGroup>& self)
    {
        for (const auto& [weak, property] : entries)
            if (auto view = weak.lock(); view && view->animations_[property].lock() == self)
                view->animations_[property].reset();
        complete(finished);
    }
};

// Whether a factory animation that keeps touches away moves the view now.
bool PWViewIsHeldByFactoryAnimation(const PWView* view);
