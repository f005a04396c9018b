#pragma once

#include "layout/HTLayoutRole.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <memory>
#include <vector>

class HTSceneLayoutElementAnimationWrapperView;

// The picture of a layout (or of some of its roles) that a transition moves: a view the size of
// the display holding one element wrapper per element, each at its place. Invalidating it
// invalidates every element wrapper.
class HTSceneLayoutAnimationWrapperView : public PWView {
public:
    using PWView::PWView;

    const std::vector<std::shared_ptr<HTSceneLayoutElementAnimationWrapperView>>& elementWrapperViews() const
    {
        return elementWrapperViews_;
    }
    // The wrapper of the element in the role; nullptr when the picture has none.
    std::shared_ptr<HTSceneLayoutElementAnimationWrapperView> elementWrapperViewForLayoutRole(HTLayoutRole role) const;
    void addElementWrapperView(const std::shared_ptr<HTSceneLayoutElementAnimationWrapperView>& view);
    // Every element's app view to the mode and options, at once.
    void setAppViewsDisplayModeWithOptions(int mode, std::uint32_t options);
    void invalidate();
    // Invalidates a picture that is a layout or an element wrapper; other views are left alone.
    static void invalidateWrapperView(const std::shared_ptr<PWView>& view);

private:
    std::vector<std::shared_ptr<HTSceneLayoutElementAnimationWrapperView>> elementWrapperViews_;
};
