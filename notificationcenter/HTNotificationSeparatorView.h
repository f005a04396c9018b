#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <typeindex>

class PWColor;

// The hairline between notification rows, sections and bars. Its colour and blending follow the
// increase-contrast setting and the graphics quality, and its height stays the one it was made
// with whatever frame it is given. Subclasses change the colour of each mode.
class HTNotificationSeparatorView : public PWView {
public:
    // 0 plain, 1 blended over a full-quality backdrop, 2 increased contrast.
    enum Mode : int { Plain = 0, Blended = 1, HighContrast = 2 };

    HTNotificationSeparatorView(const FNRect& frame, int mode);

    static int separatorViewModeForCurrentState();
    // Class-level appearance of the current mode; subclasses override `colorForMode`.
    virtual std::shared_ptr<PWColor> colorForMode(int mode) const;
    std::shared_ptr<PWColor> color() const { return colorForMode(separatorViewModeForCurrentState()); }
    static int blendMode() { return separatorViewModeForCurrentState() == Blended ? 3 : 0; }

    // A separator one point wide and one pixel high at the scale.
    template <typename Separator = HTNotificationSeparatorView>
    static std::shared_ptr<Separator> separatorWithScreenScale(float scale, int mode)
    {
        auto separator = std::make_shared<Separator>(FNRect::make(0, 0, 1.0, 1.0 / scale), mode);
        separator->updateForCurrentState();
        return separator;
    }
    template <typename Separator = HTNotificationSeparatorView> static std::shared_ptr<Separator> separatorForCurrentState()
    {
        return separatorWithScreenScale<Separator>(currentScreenScale(), separatorViewModeForCurrentState());
    }

    // Owners call it again when the contrast setting changes.
    void updateForCurrentState();
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    static float currentScreenScale();

    float height_;
};

// A separator class as a value that views are configured with: the separators it makes in the
// current state, and its colour and blend mode then.
class HTNotificationSeparatorClass {
public:
    template <typename Separator = HTNotificationSeparatorView> static HTNotificationSeparatorClass of()
    {
        return HTNotificationSeparatorClass(typeid(Separator), [] {
            return std::static_pointer_cast<HTNotificationSeparatorView>(
                HTNotificationSeparatorView::separatorForCurrentState<Separator>());
        });
    }

    std::shared_ptr<HTNotificationSeparatorView> separatorForCurrentState() const { return make_(); }
    std::shared_ptr<PWColor> color() const { return make_()->color(); }
    int blendMode() const { return HTNotificationSeparatorView::blendMode(); }
    // Which class it stands for.
    std::type_index type() const { return type_; }
    bool operator==(const HTNotificationSeparatorClass& other) const { return type_ == other.type_; }

private:
    using Maker = std::function<std::shared_ptr<HTNotificationSeparatorView>()>;
    HTNotificationSeparatorClass(std::type_index type, Maker make) : type_(type), make_(std::move(make)) {}

    std::type_index type_;
    Maker make_;
};
