#include "vesperui/VesperUIViews.h"

#include "foundation/FNTimer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kVUISilenceDB = -120;
constexpr float kVUILoudDB = -10;

} // namespace

std::shared_ptr<VUICFlamesView> VUICFlamesView::flamesViewWithFrameFidelity(const FNRect& frame, int fidelity)
{
    if (fidelity < 0 || fidelity > 2)
        return nullptr;
    auto view = std::make_shared<VUICFlamesView>(frame);
    view->build();
    return view;
}

VUICFlamesView::VUICFlamesView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
}

void VUICFlamesView::build()
{
    for (int i = 0; i < kBarCount; ++i) {
        auto bar = std::make_shared<PWView>(FNRect());
        bar->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.85));
        bars_.push_back(bar);
        addSubview(bar);
    }
    layoutSubviews();
}

VUICFlamesView::~VUICFlamesView()
{
    if (timer_)
        timer_->invalidate();
}

void VUICFlamesView::setState(int state)
{
    state_ = state;
    if (state == 1 && !timer_) {
        std::weak_ptr<VUICFlamesView> weak = std::static_pointer_cast<VUICFlamesView>(shared_from_this());
        timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kUpdateInterval, true, [weak](FNTimer&) {
            if (auto self = weak.lock())
                self->update();
        });
    } else if (state != 1 && timer_) {
        std::exchange(timer_, nullptr)->invalidate();
        level_ = kVUISilenceDB;
    }
    update();
}

void VUICFlamesView::update()
{
    auto delegate = delegate_.lock();
    level_ = state_ == 1 && delegate ? delegate->audioLevelForFlamesView(*this) : kVUISilenceDB;
    ++phase_;
    layoutSubviews();
}

void VUICFlamesView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const double slot = bounds.width() / kBarCount;
    const double loudness = std::clamp((double(level_) - kVUISilenceDB) / (kVUILoudDB - kVUISilenceDB), 0.0, 1.0);
    for (int i = 0; i < kBarCount; ++i) {
        // Taller in the middle, rippling with each update; a thin line at rest.
        const double centre = 1.0 - std::fabs(i - (kBarCount - 1) / 2.0) / (kBarCount / 2.0);
        const double ripple = 0.6 + 0.4 * std::fabs(std::sin((i + phase_) * 0.9));
        const double height = std::max(2.0, bounds.height() * 0.8 * loudness * centre * ripple);
        bars_[std::size_t(i)]->setFrame(FNRect::make(i * slot + slot * 0.25, (bounds.height() - height) / 2, slot * 0.5, height));
    }
}

std::shared_ptr<VesperUISuggestionsView> VesperUISuggestionsView::suggestionsViewWithFrame(const FNRect& frame)
{
    auto view = std::make_shared<VesperUISuggestionsView>(frame);
    view->build();
    return view;
}

VesperUISuggestionsView::VesperUISuggestionsView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
}

void VesperUISuggestionsView::build()
{
    for (int i = 0; i < kMaxSuggestions; ++i) {
        auto line = std::make_shared<PWLabel>(FNRect());
        line->setFont(PWFont::systemFontOfSize(20));
        line->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.7));
        line->setTextAlignment(PWLabel::Alignment::Center);
        lines_.push_back(line);
        addSubview(line);
    }
    layoutSubviews();
}

VesperUISuggestionsView::~VesperUISuggestionsView()
{
    if (timer_)
        timer_->invalidate();
}

void VesperUISuggestionsView::startSuggesting()
{
    if (timer_)
        return;
    std::weak_ptr<VesperUISuggestionsView> weak = std::static_pointer_cast<VesperUISuggestionsView>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kRotationInterval, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->showNext();
    });
    showNext();
}

void VesperUISuggestionsView::stopSuggesting()
{
    if (auto timer = std::exchange(timer_, nullptr))
        timer->invalidate();
    for (const auto& line : lines_)
        line->setText(std::nullopt);
}

void VesperUISuggestionsView::showNext()
{
    auto delegate = delegate_.lock();
    auto suggestions = delegate ? delegate->nextSuggestionsForSuggestionsView(*this, kMaxSuggestions) : std::vector<std::string>();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i]->setText(i < suggestions.size() ? std::optional(suggestions[i]) : std::nullopt);
}

std::vector<std::string> VesperUISuggestionsView::shownSuggestions() const
{
    std::vector<std::string> shown;
    for (const auto& line : lines_)
        if (line->text())
            shown.push_back(*line->text());
    return shown;
}

void VesperUISuggestionsView::layoutSubviews()
{
    // The lines sit in the lower part, above the level view.
    const FNRect bounds = this->bounds();
    const double lineHeight = 30;
    const double top = bounds.height() - lineHeight * kMaxSuggestions - 10;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i]->setFrame(FNRect::make(20, top + double(i) * lineHeight, bounds.width() - 40, lineHeight));
}
