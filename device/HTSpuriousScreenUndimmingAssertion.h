#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// While one of these lives and is not invalidated, the backlight controller refuses to turn the
// screen on for stray sources (a dark boot, a car screen taking over), so that events meant for
// something else do not wake the screen. Any thread; the class-wide list of live assertions is
// touched only on its own serial queue, synchronously, so a query sees every earlier change.
class HTSpuriousScreenUndimmingAssertion : public FNObject {
public:
    explicit HTSpuriousScreenUndimmingAssertion(std::string identifier);
    ~HTSpuriousScreenUndimmingAssertion() override;

    const std::string& identifier() const { return identifier_; }
    // Takes the assertion out of the list; repeating it is harmless.
    void invalidate();

    static bool isAnyActive();
    // "[<address:identifier>, ...]" of the live assertions, in the order they were made.
    static std::string classDebugDescription();

    // "<HTSpuriousScreenUndimmingAssertion:0x... identifier>".
    std::string description() const override;

private:
    using List = std::vector<std::pair<const void*, std::string>>;
    // Runs the block on the list's queue and waits for it; must not be called from that queue.
    static void _accessListWithBlock(const std::function<void(List&)>& block);

    const std::string identifier_;
};
