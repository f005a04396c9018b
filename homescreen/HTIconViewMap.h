#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>

class HTIcon;
class HTIconView;

// Stand-in for the icon view map: at most one view per non-placeholder icon, made on first ask
// (a folder icon view for a folder icon) and let go when recycled. It keeps no spare views and
// caches no label or badge images yet; list views only use the calls below.
class HTIconViewMap : public FNObject {
public:
    // Never makes a view.
    std::shared_ptr<HTIconView> mappedIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // The mapped view, made when missing; none for no icon or a placeholder.
    std::shared_ptr<HTIconView> iconViewForIcon(const std::shared_ptr<HTIcon>& icon);
    // A view made like a mapped one but left out of the map; it goes back with recycleIconView.
    std::shared_ptr<HTIconView> extraIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // Takes the icon's mapped view off its superview and unmaps it.
    void recycleViewForIcon(const std::shared_ptr<HTIcon>& icon);
    void recycleIconView(const std::shared_ptr<HTIconView>& view);
    // Moves the old icon's view to the new icon when the new one needs a view of the same kind;
    // otherwise nothing changes. Answers whether it moved.
    bool tryToReplaceIconWithIcon(const std::shared_ptr<HTIcon>& oldIcon, const std::shared_ptr<HTIcon>& newIcon);
    std::size_t mappedViewCount() const { return views_.size(); }

private:
    std::map<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconView>> views_;
};
