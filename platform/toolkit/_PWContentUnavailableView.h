#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWLabel;

// What a list shows while it has nothing: its title centred in the view, in grey, drawn as a
// vibrant overlay of what lies behind when its vibrant options say so (1).
class _PWContentUnavailableView : public PWView {
public:
    _PWContentUnavailableView(const FNRect& frame, const std::string& title, int style, bool includeBackdrop);

    const std::string& title() const { return title_; }
    int style() const { return style_; }
    bool includesBackdrop() const { return includeBackdrop_; }
    unsigned vibrantOptions() const { return vibrantOptions_; }
    void setVibrantOptions(unsigned options);
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    const std::string title_;
    const int style_;
    const bool includeBackdrop_;
    unsigned vibrantOptions_ = 0;
    const std::shared_ptr<PWLabel> titleLabel_;
};
