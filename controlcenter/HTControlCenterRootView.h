#pragma once

#include "toolkit/PWView.h"

#include <memory>

// The control centre's full-screen view, with a background view (the picture of what the panel
// covers) kept behind everything else.
class HTControlCenterRootView : public PWView {
public:
    using PWView::PWView;
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<PWView>& view);

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> backgroundView_;
};
