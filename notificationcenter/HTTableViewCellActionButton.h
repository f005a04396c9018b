#pragma once

#include "foundation/FNValue.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <memory>
#include <optional>
#include <string>

class PWColor;

// A button that may be handed the context of the bulletin it acts for, before its title is set.
class HTBulletinContextReceiving {
public:
    virtual ~HTBulletinContextReceiving() = default;
    virtual void setBulletinContext(const FNValue& context) = 0;
};

// A titled action behind a swiped notification row: one line for a one-word title, two for a
// longer one, shrinking a long word before truncating it, centred in a fixed width; its colour
// may be drawn as an overlay blended onto the backdrop under the row.
class HTTableViewCellActionButton : public _PWTableViewCellActionButton {
public:
    static std::shared_ptr<HTTableViewCellActionButton> actionButtonWithStyle(int style)
    {
        return _PWTableViewCellActionButton::actionButtonWithStyle<HTTableViewCellActionButton>(style);
    }

    void setTitleForState(const std::optional<std::string>& title, unsigned state);
    // The colour drawn beneath the title, blended as an overlay of that mode; the button itself
    // turns clear.
    void setBackgroundColorWithBlendMode(const std::shared_ptr<PWColor>& color, int blendMode);
    // Present only after a colour was set with its blend mode.
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }

    // Segments between line-break opportunities: 1 for a word, 3 for three.
    static int _wordCountForText(const std::optional<std::string>& text);
    double _titleLabelHeightThatFits(FNSize size) const;

    // _PWTableViewCellActionButton
    void _configureWithStyle(int style) override;
    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;
    void willMoveToSuperview(const std::shared_ptr<PWView>& superview) override;

private:
    void configureTitleLabel();

    std::shared_ptr<PWView> backgroundView_;
};
