#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <string>

class PWColor;
class PWImage;
class PWImageView;

// The small square overlay shown in the middle of the screen when the volume, ringer, brightness
// or rotation lock changes: a title, a glyph, and a bar of 16 blocks or a subtitle, showing
// through a softened background. The kinds of HUD fill it and colour its blocks.
class HTHUDView : public PWView {
public:
    // Views are made through make(), which builds the layers once the view is owned.
    explicit HTHUDView(int level) : level_(level) {}
    static std::shared_ptr<HTHUDView> withHUDViewLevel(int level) { return make<HTHUDView>(level); }
    template <typename V, typename... Args> static std::shared_ptr<V> make(Args&&... args)
    {
        auto view = std::make_shared<V>(std::forward<Args>(args)...);
        view->_buildLayers();
        return view;
    }

    static int numberOfProgressIndicatorSteps() { return 16; }
    static double progressIndicatorStep() { return 0.0625; }

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(const std::string& subtitle);
    const std::shared_ptr<PWImage>& image() const { return image_; }
    void setImage(const std::shared_ptr<PWImage>& image);
    bool showsProgress() const { return showsProgress_; }
    void setShowsProgress(bool shows);
    double progress() const { return progress_; }
    virtual void setProgress(double progress);

    // The bar's blocks, lowest value first, and the mask the glyphs show through.
    const std::shared_ptr<PWView>& blockView() const { return blockView_; }
    std::shared_ptr<PWImage> backdropMaskImage() const;

    // Back to full strength at once, interrupting a fade.
    void cancelDismissal();
    // Fades out over 1.0 s (the blocks over 0.75 s); the completion gets whether it finished.
    void dismissWithCompletion(std::function<void(bool finished)> completion);

    // PWView
    void layoutSubviews() override;

protected:
    // The kinds' texts from the shell's "Hearth" table and their glyphs from its bundle.
    static std::string localizedString(const std::string& key);
    static std::shared_ptr<PWImage> imageNamed(const std::string& name);
    virtual std::shared_ptr<PWColor> _blockColorForValue(double value) const;
    virtual void _updateBlockViewValueBlockSizePoint(const std::shared_ptr<PWView>&, double, FNSize, FNPoint) {}
    virtual bool displaysLabel() const { return true; }
    // The track's distance from the bottom edge, on the pixel grid.
    static double trackInset();
    static FNRect trackFrame();
    void _updateBackdropMask();

private:
    void _buildLayers();
    void _updateBlockView();

    int level_ = 0;
    std::string title_;
    std::string subtitle_;
    std::shared_ptr<PWImage> image_;
    bool showsProgress_ = false;
    double progress_ = 0;
    std::shared_ptr<PWView> blockView_;
    std::shared_ptr<PWView> backdropView_;
    std::shared_ptr<PWImageView> backdropMaskImageView_;
};
