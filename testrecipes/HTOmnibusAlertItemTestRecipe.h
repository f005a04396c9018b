#pragma once

#include "device/HTThermalWarningAlertItem.h"
#include "testrecipes/HTAlertItemTourRecipe.h"

#include <memory>
#include <string>

class HTLeafIcon;
class HTApplication;
class OUDescriptor;

// "Hearth HTAlertItem Tour": 66 alert items of the shell's own subsystems, one step per shown
// item; the step counter belongs to the process, so a new instance goes on where the last one
// stopped. Steps whose item the shell does not have yet are passed over.
class HTOmnibusAlertItemTestRecipe : public HTAlertItemTourRecipe, public HTThermalWarningAlertItemDelegate {
public:
    static constexpr int kNumberOfSteps = 66;
    static std::string title() { return "Hearth HTAlertItem Tour"; }

    // HTThermalWarningAlertItemDelegate
    void thermalWarningAlertDidTriggerAction(const std::shared_ptr<HTThermalWarningAlertItem>& alert,
                                             HTThermalWarningAction action) override;

protected:
    std::shared_ptr<HTAlertItem> _nextAlertItemToTest() override;
    int _numberOfSteps() const override { return kNumberOfSteps; }

private:
    std::shared_ptr<HTAlertItem> _itemForStep(int step, unsigned long counter);
    static std::shared_ptr<HTLeafIcon> _anyLeafIcon();
    static std::shared_ptr<HTLeafIcon> _anyUserInstalledAppIcon();
    static std::shared_ptr<HTApplication> _mapsApp();
    static std::shared_ptr<OUDescriptor> _anySUDescriptor();
};
