#pragma once

#include "homescreen/lists/HTReusableView.h"
#include "toolkit/PWView.h"

#include <memory>
#include <vector>

// Label accessory types: what the dot beside a label says.
enum HTIconLabelAccessoryType : int {
    HTIconLabelAccessoryTypeNone = 0,
    HTIconLabelAccessoryTypeRecentlyUpdated = 1,
    HTIconLabelAccessoryTypeBeta = 2,
};

// The small dot left of an icon's label: blue for a recently updated application, orange for a
// beta one. The dot is drawn twice, plus-lighter then plus-darker, so it reads on any wallpaper.
class HTIconLabelAccessoryView : public PWView, public HTReusableView {
public:
    // An empty view of type none.
    HTIconLabelAccessoryView() : HTIconLabelAccessoryView(HTIconLabelAccessoryTypeNone) {}
    explicit HTIconLabelAccessoryView(int type);

    int labelAccessoryType() const { return type_; }

    // HTReusableView
    void prepareForReuse() override {}
    // PWView
    void layoutSubviews() override { addSubviewsIfNeeded(); }
    void didMoveToSuperview() override { addSubviewsIfNeeded(); }

private:
    void addSubviewsIfNeeded();

    const int type_;
    std::vector<std::shared_ptr<PWView>> dotViews_;
};

class HTIconRecentlyUpdatedLabelAccessoryView : public HTIconLabelAccessoryView {
public:
    HTIconRecentlyUpdatedLabelAccessoryView() : HTIconLabelAccessoryView(HTIconLabelAccessoryTypeRecentlyUpdated) {}
};

class HTIconBetaLabelAccessoryView : public HTIconLabelAccessoryView {
public:
    HTIconBetaLabelAccessoryView() : HTIconLabelAccessoryView(HTIconLabelAccessoryTypeBeta) {}
};
