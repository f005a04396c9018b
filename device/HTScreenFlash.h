#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class FNCancellable;
class HTSecureWindow;
class PWColor;
class PWScreen;
class PWView;

// A flash of one screen: a window of one colour over everything that fades out, as a camera's
// shutter. Flashes asked for while one shows keep it up; every completion runs after the fade.
// Main thread.
class HTScreenFlash : public FNObject {
public:
    static constexpr double kOrderOutDelay = 0.1;
    static constexpr double kFadeDuration = 1.0;

    static std::shared_ptr<HTScreenFlash> mainScreenFlasher();
    explicit HTScreenFlash(std::shared_ptr<PWScreen> screen);
    ~HTScreenFlash() override;

    void flashWhiteWithCompletion(std::function<void()> completion);
    void flashColorWithCompletion(const std::shared_ptr<PWColor>& color, std::function<void()> completion);
    bool isWindowVisible() const { return windowVisible_; }
    const std::shared_ptr<HTSecureWindow>& flashWindow() const { return flashWindow_; }

private:
    void _orderWindowFrontAndThenOut(const std::shared_ptr<PWColor>& color);
    void _orderWindowOut();
    void _tearDown();

    const std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<HTSecureWindow> flashWindow_;
    std::shared_ptr<PWView> flashView_;
    bool windowVisible_ = false;
    std::vector<std::function<void()>> flashCompletionBlocks_;
    std::shared_ptr<FNCancellable> pendingOrderOut_;
};
