#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>
#include <vector>

class FNTimer;
class PWLabel;
class VUICFlamesView;
class VesperUISuggestionsView;

class VUICFlamesViewDelegate {
public:
    virtual ~VUICFlamesViewDelegate() = default;
    // The microphone's level now, in decibels (-120 for silence).
    virtual float audioLevelForFlamesView(VUICFlamesView&) = 0;
};

// The microphone's level as a row of bars across the bottom of the voice interfaces. While its
// state is 1 (listening) it asks its delegate for the level every tenth of a second on the main
// run loop and sizes the bars by it; in state 0 it rests flat.
class VUICFlamesView : public PWView {
public:
    static constexpr int kBarCount = 24;
    static constexpr double kUpdateInterval = 0.1;

    // Nothing for a fidelity the view cannot draw (above 2).
    static std::shared_ptr<VUICFlamesView> flamesViewWithFrameFidelity(const FNRect& frame, int fidelity);
    // Made by flamesViewWithFrameFidelity.
    explicit VUICFlamesView(const FNRect& frame);
    ~VUICFlamesView() override;

    void setDelegate(const std::shared_ptr<VUICFlamesViewDelegate>& delegate) { delegate_ = delegate; }
    void setMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }
    void setState(int state);
    int state() const { return state_; }
    // The last level asked for.
    float level() const { return level_; }
    void layoutSubviews() override;

private:
    void build();
    void update();

    std::weak_ptr<VUICFlamesViewDelegate> delegate_;
    std::vector<std::shared_ptr<PWView>> bars_;
    std::shared_ptr<FNTimer> timer_;
    int mode_ = 0;
    int state_ = 0;
    float level_ = -120;
    int phase_ = 0;
};

class VesperUISuggestionsViewDelegate {
public:
    virtual ~VesperUISuggestionsViewDelegate() = default;
    virtual std::vector<std::string> nextSuggestionsForSuggestionsView(VesperUISuggestionsView&, int maxSuggestions) = 0;
};

// Lines of things the user can say, under a heading; while suggesting it asks its delegate for
// the next window of suggestions at once and then every few seconds.
class VesperUISuggestionsView : public PWView {
public:
    static constexpr int kMaxSuggestions = 3;
    static constexpr double kRotationInterval = 3.0;

    static std::shared_ptr<VesperUISuggestionsView> suggestionsViewWithFrame(const FNRect& frame);
    // Made by suggestionsViewWithFrame.
    explicit VesperUISuggestionsView(const FNRect& frame);
    ~VesperUISuggestionsView() override;

    void setDelegate(const std::shared_ptr<VesperUISuggestionsViewDelegate>& delegate) { delegate_ = delegate; }
    void startSuggesting();
    void stopSuggesting();
    bool isSuggesting() const { return timer_ != nullptr; }
    std::vector<std::string> shownSuggestions() const;
    void layoutSubviews() override;

private:
    void build();
    void showNext();

    std::weak_ptr<VesperUISuggestionsViewDelegate> delegate_;
    std::vector<std::shared_ptr<PWLabel>> lines_;
    std::shared_ptr<FNTimer> timer_;
};
