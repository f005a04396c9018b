#pragma once

#include "foundation/FNExtension.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A source of widgets: the installed widget extensions one registry knows of.
class NZWidgetDataSource : public FNObject {
public:
    explicit NZWidgetDataSource(std::string dataSourceIdentifier) : dataSourceIdentifier_(std::move(dataSourceIdentifier)) {}
    const std::string& dataSourceIdentifier() const { return dataSourceIdentifier_; }
    std::string description() const override { return "<NZWidgetDataSource: " + dataSourceIdentifier_ + ">"; }

private:
    const std::string dataSourceIdentifier_;
};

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
