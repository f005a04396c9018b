#pragma once

#include "homescreen/HTFolderView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWSettings.h"

class HTFolderBackgroundView;
class HTIcon;
class HTFolderSettings;
class PWLongPressGestureRecognizer;
class PWPinchGestureRecognizer;
class PWTapGestureRecognizer;

// The view of an open folder floating over the home screen: its pages in a panel in the middle of
// the screen, with the folder's title above and its page control below.
class HTFloatyFolderView : public HTFolderView, public PWGestureRecognizerDelegate, public _PWSettingsKeyObserver {
public:
    HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                       const FNRect& frame);

    // The side of the panel of pages.
    static constexpr double kPanelSide = 270;

    // The blurred plate behind the pages.
    const std::shared_ptr<HTFolderBackgroundView>& backgroundView();
    // The plate's alpha: the folder icon's background crossfades into it.
    void setBackgroundAlpha(double alpha);
    // The centre of the icon's image on the current page, in the scaling view's space.
    FNPoint visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon);

    void fadeContentForMinificationFraction(double fraction) override;
    void fadeContentForMagnificationFraction(double fraction) override;
    void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings) override;
    void didAnimate() override;
    // The panel and a band of 80 points on each side of it: a dragged icon leaves the folder only
    // past that.
    bool locationCountsAsInsideFolder(FNPoint point) const override;
    // Closes the folder on a tap outside the panel.
    const std::shared_ptr<PWTapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    // Closes the folder, only while the folder tunable "pinchToClose" is on.
    const std::shared_ptr<PWPinchGestureRecognizer>& pinchGesture() const { return pinchGesture_; }
    // Starts editing on a press of the title.
    const std::shared_ptr<PWLongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    // The title's top for the orientation, above the panel.
    double _titleVerticalOffsetForOrientation(long orientation) const;

    // PWGestureRecognizerDelegate: the outside tap takes no finger on the panel, on an icon, or
    // (while editing) above the panel where the title is; the press takes only the title, outside
    // editing.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    // _PWSettingsKeyObserver: "pinchToClose" adds or removes the pinch.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

protected:
    bool _showsTitle() const override { return true; }
    double _titleFontSize() const override;
    FNRect _frameForScalingView() const override;
    void _layoutSubviews() override;

private:
    void _configureGestures();
    void _handleOutsideTap();
    void _layoutTitle();

    std::shared_ptr<PWTapGestureRecognizer> tapGesture_;
    std::shared_ptr<PWLongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<PWPinchGestureRecognizer> pinchGesture_;
    std::shared_ptr<HTFolderSettings> folderSettings_;
    std::shared_ptr<HTFolderBackgroundView> backgroundView_;
};
