#pragma once

#include "foundation/FNFormat.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>
#include <vector>

class _PWSettings;

// A condition on a settings object, written as comparisons of a key path with a constant
// ("animationType == 1", "crossfadeWithZoom == NO", "name != 'x'"), joined by AND and OR (AND
// binds tighter). Constants are numbers, YES and NO, quoted strings and NIL; the operators ==, !=,
// <, <=, > and >=. A text that does not parse is a programming error.
class TNSPredicate : public FNObject {
public:
    // %K takes a key path, the other conversions are the formatter's ("%K == %d").
    template <typename... Args> static std::shared_ptr<TNSPredicate> predicateWithFormat(std::string format, const Args&... args)
    {
        for (std::size_t at = format.find("%K"); at != std::string::npos; at = format.find("%K", at + 2))
            format.replace(at, 2, "%@");
        return predicateWithText(FNFormat(format, args...));
    }
    static std::shared_ptr<TNSPredicate> predicateWithText(const std::string& text);

    bool evaluateWithObject(const _PWSettings& settings) const;
    const std::string& text() const { return text_; }
    std::string description() const override;

    struct Comparison {
        std::string keyPath;
        std::string op;
        FNValue constant;
    };
    // Alternatives of conjunctions.
    using Clauses = std::vector<std::vector<Comparison>>;
    TNSPredicate(std::string text, Clauses clauses);

private:
    const std::string text_;
    const Clauses clauses_;
};
