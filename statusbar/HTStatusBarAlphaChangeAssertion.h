#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTStatusBarAlphaChangeAssertion;

// Told when an alpha assertion is made, changes its alpha and ends.
class HTStatusBarAlphaChangeDelegate {
public:
    virtual ~HTStatusBarAlphaChangeDelegate() = default;
    virtual void statusBarAlphaAssertionCreated(HTStatusBarAlphaChangeAssertion* assertion) = 0;
    virtual void statusBarAlphaDidChangeForAssertion(HTStatusBarAlphaChangeAssertion* assertion) = 0;
    // May come twice for one assertion (invalidation, then its end); the second finds nothing.
    virtual void statusBarAlphaAssertionDidInvalidate(HTStatusBarAlphaChangeAssertion* assertion) = 0;
};

// Asks for an alpha of the shell's status bar at a level: the newest assertion of the highest
// level decides.
class HTStatusBarAlphaChangeAssertion : public FNObject {
public:
    HTStatusBarAlphaChangeAssertion(std::weak_ptr<HTStatusBarAlphaChangeDelegate> delegate, unsigned level, double alpha);
    ~HTStatusBarAlphaChangeAssertion() override;
    // With the shared application status-bar manager as delegate.
    static std::shared_ptr<HTStatusBarAlphaChangeAssertion> assertionWithLevelAlpha(unsigned level, double alpha);

    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    unsigned level() const { return level_; }
    std::shared_ptr<HTStatusBarAlphaChangeDelegate> delegate() const { return delegate_.lock(); }
    void invalidate();

    std::string description() const override;

private:
    double alpha_;
    const unsigned level_;
    std::weak_ptr<HTStatusBarAlphaChangeDelegate> delegate_;
};
