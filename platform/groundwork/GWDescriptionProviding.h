#pragma once

#include <memory>
#include <string>

class GWDescriptionBuilder;

// What an object adopts to describe itself in logs in two forms: one line (succinct) and a
// multi-line form whose nested lines begin with a given prefix.
class GWDescriptionProviding {
public:
    virtual ~GWDescriptionProviding();

    virtual std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const = 0;
    virtual std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(
        const std::string& prefix) const = 0;

    // The two builders, built.
    virtual std::string succinctDescription() const;
    virtual std::string descriptionWithMultilinePrefix(const std::string& prefix) const;
};
