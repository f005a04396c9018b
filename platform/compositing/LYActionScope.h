#pragma once

#include <memory>

class LYAnimation;

// What changes of layer properties made now animate with. While a scope with an animation lives,
// every change of an animatable property of a layer (position, bounds, transform, opacity and the
// other numbers) runs from what the layer shows to the new value, with a copy of the scope's timing
// (begin, delay, duration, pace), filled backwards so the old value stays through the delay, under
// the property's own key (cutting short what ran there). The innermost scope wins. A change made in
// a scope without an animation, or in none, shows at once and ends the running change of that
// property. The toolkit's animation blocks and the animation factories open these. Main thread only.
class LYActionScope {
public:
    explicit LYActionScope(std::shared_ptr<const LYAnimation> timing);
    ~LYActionScope();
    LYActionScope(const LYActionScope&) = delete;
    LYActionScope& operator=(const LYActionScope&) = delete;

    // The innermost scope's animation; nullptr when changes apply at once.
    static const std::shared_ptr<const LYAnimation>& currentTiming();
    // The same question, cheap enough for every property change.
    static bool isAnimating() { return current_ != nullptr; }

private:
    friend struct LYActionScopeStack;
    // The innermost scope's animation, kept beside the stack of them.
    static inline const LYAnimation* current_ = nullptr;
};
