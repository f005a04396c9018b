#pragma once

#include "toolkit/PWTextField.h"

#include <memory>

class PWImage;
class _PWLegibilitySettings;
class _PWLegibilityView;

// The name of an open folder over the wallpaper, editable in editing mode. Outside the edit look
// a legibility view under the text draws the rendered text's shadow for the wallpaper's style;
// the edit look shows a stretchable background and a clear button instead. The owning folder
// view is its delegate and commits the edited name.
class HTFolderTitleTextField : public PWTextField {
public:
    static constexpr double kEditLookDuration = 0.25;
    static constexpr double kClearButtonInset = 16;

    explicit HTFolderTitleTextField(const FNRect& frame = {});

    // Loads both images once, ahead of the first folder that opens.
    static void warmupIfNecessary();
    static std::shared_ptr<PWImage> _editBackgroundImage();
    static std::shared_ptr<PWImage> _clearButtonImage();

    bool showingEditUI() const { return showingEditUI_; }
    void setShowsEditUIAnimated(bool flag, bool animated);
    double fontSize() const;
    void setFontSize(double size);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool flag);
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    const std::shared_ptr<_PWLegibilityView>& legibilityView() const { return legibilityView_; }
    double _legibilityStrength() const;

    // PWTextField
    void setText(const std::string& text) override;
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    FNRect textRectForBounds(const FNRect& bounds) const override;
    FNRect editingRectForBounds(const FNRect& bounds) const override;
    FNRect clearButtonRectForBounds(const FNRect& bounds) const override;

private:
    void installLegibilityViewIfNeeded();
    void _updateLegibility();
    void _updateLegibilityView();
    std::shared_ptr<PWImage> _backgroundImage() const;
    std::shared_ptr<PWImage> _instanceClearButtonImage() const;
    FNRect _textRectForBounds(const FNRect& bounds) const;

    bool showingEditUI_ = false;
    std::shared_ptr<_PWLegibilityView> legibilityView_;
    bool allowsEditing_ = false;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};
