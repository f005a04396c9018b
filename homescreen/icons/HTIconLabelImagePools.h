#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTCountedMap;
class SPMemoryPool;

// The process's label and legibility image maps and the fixed-slot pools their bitmaps live in,
// the slots sized once from the largest label of the home screen and of the switcher.
class HTIconLabelImagePools : public FNObject {
public:
    HTIconLabelImagePools();
    ~HTIconLabelImagePools() override;

    static std::shared_ptr<HTIconLabelImagePools> shared();

    // The largest label the switcher's icon views show.
    static FNSize switcherMaxLabelSize();

    // A label too large for its slot at a scale the slots were sized for is a programming error.
    [[noreturn]] void raiseSlotTooSmall(std::size_t slotLength, bool gray, FNSize size, double scale,
                                        const std::string& parameters) const;

    std::shared_ptr<HTCountedMap> labelImages;
    std::shared_ptr<HTCountedMap> legibilityImages;
    std::unique_ptr<SPMemoryPool> grayLabels;
    std::unique_ptr<SPMemoryPool> colorLabels;
    std::unique_ptr<SPMemoryPool> grayLegibility;

private:
    // The metrics the label slots were sized with.
    double recordedScale_;
    FNSize recordedHomeSize_;
    FNSize recordedSwitcherSize_;
};
