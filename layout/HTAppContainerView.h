#pragma once

#include "layout/HTLayoutElementContainerView.h"

#include <memory>

class HTAppView;

// The container of an application element: its content is the application's app view.
class HTAppContainerView : public HTLayoutElementContainerView {
public:
    using HTLayoutElementContainerView::HTLayoutElementContainerView;

    const std::shared_ptr<HTAppView>& appView() const { return appView_; }
    // A different view replaces the old one, which is invalidated.
    void setAppView(const std::shared_ptr<HTAppView>& appView);
    // The app view's requested mode; Placeholder without one.
    int displayMode() const;
    // With the app view's default animation, no completion.
    void setDisplayMode(int mode);

    // HTLayoutElementContainerView
    void setLayoutElementViewAlpha(double alpha) override;
    void prepareForReuse() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    std::shared_ptr<HTAppView> appView_;
};
