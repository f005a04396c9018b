#pragma once

class LYAnimation;

// What changes of layer properties made now animate with. While a scope with an animation lives,
// every change of an animatable property of a layer (position, bounds, transform, opacity and the
// other numbers) runs from what the layer shows to the new value, with a copy of the scope's timing
// (begin, delay, duration, pace), filled backwards so the old value stays through the delay, under
// the property's own key (cutting short what ran there). The innermost scope wins. A change made in
// a scope without an animation, or in none, shows at once and ends the running change of that
// property. The toolkit's animation blocks and the animation factories open these, on the stack;
// the changes copy the timing, which the opener keeps for the scope's life. Main thread only.
class LYActionScope {
public:
    explicit LYActionScope(const LYAnimation* timing) : timing_(timing), outer_(innermost_)
    {
        innermost_ = this;
        current_ = timing;
    }
    ~LYActionScope()
    {
        // A scope a test's reset already let go of leaves the scopes opened since as they are.
        if (innermost_ != this)
            return;
        innermost_ = outer_;
        current_ = outer_ ? outer_->timing_ : nullptr;
    }
    LYActionScope(const LYActionScope&) = delete;
    LYActionScope& operator=(const LYActionScope&) = delete;

    // The innermost scope's animation; nullptr when changes apply at once.
    static const LYAnimation* currentTiming() { return current_; }
    static bool isAnimating() { return current_ != nullptr; }

private:
    friend struct LYActionScopeReset;
    const LYAnimation* timing_;
    LYActionScope* outer_;
    // The open scopes are a list through the stack, innermost first, its timing kept beside it.
    static inline LYActionScope* innermost_ = nullptr;
    static inline const LYAnimation* current_ = nullptr;
};
