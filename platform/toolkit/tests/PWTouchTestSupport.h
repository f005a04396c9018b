#pragma once

#include "foundation/FNFormat.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWView.h"

#include <memory>
#include <string>
#include <vector>

// A view that writes down every delivery as "name phase x,y" (points in its own space, one per
// finger) into a log its test shares, and keeps the touches from its superview.
class PWRecordingTouchView : public PWView {
public:
    PWRecordingTouchView(const FNRect& frame, std::string name, std::vector<std::string>& log)
        : PWView(frame), name_(std::move(name)), log_(log)
    {
    }

    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>&) override { note("began", touches); }
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>&) override { note("moved", touches); }
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>&) override { note("ended", touches); }
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>&) override
    {
        note("cancelled", touches);
    }

private:
    void note(const char* phase, const Touches& touches)
    {
        std::string line = name_ + " " + phase;
        for (const auto& touch : touches) {
            const FNPoint point = touch->locationInView(this);
            line += FNFormat(" %g,%g", point.x, point.y);
        }
        log_.push_back(line);
    }

    std::string name_;
    std::vector<std::string>& log_;
};
