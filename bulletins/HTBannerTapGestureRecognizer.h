#pragma once

#include "toolkit/PWTapGestureRecognizer.h"

#include <functional>
#include <memory>

// A tap on a banner that also reports a finger going down and coming up, on a later turn of the
// main queue, so the banner can highlight under it.
class HTBannerTapGestureRecognizer : public PWTapGestureRecognizer {
public:
    using Block = std::function<void(const std::shared_ptr<HTBannerTapGestureRecognizer>&)>;

    void setTouchesBeganBlock(Block block) { touchesBeganBlock_ = std::move(block); }
    void setTouchesEndedBlock(Block block) { touchesEndedBlock_ = std::move(block); }

protected:
    // PWTapGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void _sendLater(const Block& block);

    Block touchesBeganBlock_;
    Block touchesEndedBlock_;
};
