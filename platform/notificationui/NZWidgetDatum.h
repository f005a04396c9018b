#pragma once

#include "foundation/FNExtension.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// What the widget data source publishes of one installed widget: its identifier and the extension
// that draws it.
class NZWidgetDatum : public FNObject {
public:
    NZWidgetDatum(std::string datumIdentifier, std::shared_ptr<FNExtension> representedExtension)
        : datumIdentifier_(std::move(datumIdentifier)), representedExtension_(std::move(representedExtension))
    {
    }
    const std::string& datumIdentifier() const { return datumIdentifier_; }
    const std::shared_ptr<FNExtension>& representedExtension() const { return representedExtension_; }
    std::string description() const override { return "<NZWidgetDatum: " + datumIdentifier_ + ">"; }

private:
    const std::string datumIdentifier_;
    const std::shared_ptr<FNExtension> representedExtension_;
};
