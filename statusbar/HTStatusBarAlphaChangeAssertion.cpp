/*
 * Reports an alpha assertion's creation, alpha changes and end to its delegate, which chooses the
 * alpha to show. The delegate is held weakly, so an assertion may outlive it, and the reports then
 * go nowhere.
 */
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"

#include "foundation/FNFormat.h"
#include "statusbar/HTAppStatusBarManager.h"

HTStatusBarAlphaChangeAssertion::HTStatusBarAlphaChangeAssertion(std::weak_ptr<HTStatusBarAlphaChangeDelegate> delegate,
                                                                 unsigned level, double alpha)
    : alpha_(alpha), level_(level), delegate_(std::move(delegate))
{
    // A raw pointer is passed because no shared pointer owns the object during construction. The
    // delegate must not keep it past the invalidation report.
    if (auto strong = delegate_.lock())
        strong->statusBarAlphaAssertionCreated(this);
}

HTStatusBarAlphaChangeAssertion::~HTStatusBarAlphaChangeAssertion()
{
    // Ending the assertion here as well keeps the delegate from holding a pointer to a destroyed
    // object.
    invalidate();
}

std::shared_ptr<HTStatusBarAlphaChangeAssertion> HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(unsigned level,
                                                                                                          double alpha)
{
    return std::make_shared<HTStatusBarAlphaChangeAssertion>(HTAppStatusBarManager::sharedInstance(), level, alpha);
}

void HTStatusBarAlphaChangeAssertion::setAlpha(double alpha)
{
    alpha_ = alpha;
    if (auto strong = delegate_.lock())
        strong->statusBarAlphaDidChangeForAssertion(this);
}

void HTStatusBarAlphaChangeAssertion::invalidate()
{
    if (auto strong = delegate_.lock())
        strong->statusBarAlphaAssertionDidInvalidate(this);
}

std::string HTStatusBarAlphaChangeAssertion::description() const
{
    auto strong = delegate_.lock();
    return FNFormat("<%@:%p = delegate:%@, level:%d, alpha:%f>", className(), static_cast<const void*>(this),
                    strong ? FNFormat("%p", static_cast<const void*>(strong.get())) : std::string("(null)"),
                    static_cast<int>(level_), alpha_);
}
