#include "lockscreen/HTStewardRegulatoryInfoViewController.h"

#include "foundation/FNBundle.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWStatusBar.h"

namespace {

constexpr double kRegulatoryVerticalInset = 24;

} // namespace

void HTStewardRegulatoryInfoViewController::loadView()
{
    // The device's regulatory picture, shipped with the shell's resources.
    auto image = PWImage::imageNamedInBundle("Regulatory", FNBundle::mainBundle());
    regulatoryImageView_ = std::make_shared<PWImageView>(image);
    regulatoryImageView_->sizeToFit();
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const FNSize imageSize = regulatoryImageView_->bounds().size;
    const double top = PWStatusBar::kHeight;
    const double height = screen.size.height - top - HTFLockScreenMetrics::notificationListInsets().bottom;
    containerView_ = std::make_shared<PWScrollView>(FNRect::make(screen.origin.x, top, imageSize.width, height));
    containerView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    containerView_->setClipsToBounds(true);
    // The insets above and below the picture are part of the content here.
    regulatoryImageView_->setFrame(FNRect::make(0, kRegulatoryVerticalInset, imageSize.width, imageSize.height));
    containerView_->addSubview(regulatoryImageView_);
    containerView_->setContentSize(FNSize{imageSize.width, imageSize.height + 2 * kRegulatoryVerticalInset});
    setView(containerView_);
}
