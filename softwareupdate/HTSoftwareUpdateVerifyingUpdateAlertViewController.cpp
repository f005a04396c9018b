#include "softwareupdate/HTSoftwareUpdateVerifyingUpdateAlertViewController.h"

#include "hearthui/HTAlertItem.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>
#include <limits>

namespace {

// The text and the spinner share this width, less the spinner's margins.
constexpr double kVerifyingContentWidth = 244;
constexpr double kVerifyingSpinnerToText = 8;
constexpr double kVerifyingSpinnerLeading = 13;
constexpr double kVerifyingTextAllowance = 34;
constexpr double kVerifyingFontSize = 17;

} // namespace

void HTSoftwareUpdateVerifyingUpdateAlertViewController::loadView()
{
    activityIndicator_ = std::make_shared<PWActivityIndicatorView>(2);
    activityIndicator_->startAnimating();
    label_ = std::make_shared<PWLabel>();
    auto font = PWFont::boldSystemFontOfSize(kVerifyingFontSize);
    label_->setFont(font);
    label_->setMinimumScaleFactor(10 / kVerifyingFontSize);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setNumberOfLines(1);
    label_->setTextAlignment(PWLabel::Alignment::Left);
    label_->setBackgroundColor(PWColor::clearColor());
    label_->setTextColor(PWColor::blackColor());
    label_->setText(HTAlertItem::localizedString("SOFTWARE_UPDATE_VERIFYING_ALERT_BODY"));

    auto container = std::make_shared<PWView>(FNRect::make(0, 0, kWidth, kHeight));
    const FNSize spinner = activityIndicator_->bounds().size;
    const FNSize text = label_->sizeThatFits({kVerifyingContentWidth - spinner.width - kVerifyingTextAllowance, std::numeric_limits<double>::max()});
    const double spinnerX = std::round((kVerifyingContentWidth - spinner.width - text.width - kVerifyingSpinnerToText) / 2) + kVerifyingSpinnerLeading;
    activityIndicator_->setFrame(FNRect::make(spinnerX, std::round((kHeight - spinner.height) / 2), spinner.width, spinner.height));
    label_->setFrame(FNRect::make(std::round(spinnerX + spinner.width + kVerifyingSpinnerToText), std::floor((kHeight - text.height) / 2),
                                  text.width, text.height));
    container->addSubview(activityIndicator_);
    container->addSubview(label_);
    setView(container);
    setPreferredContentSize({kWidth, kHeight});
}
