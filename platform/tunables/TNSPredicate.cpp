#include "tunables/TNSPredicate.h"

#include "foundation/FNAssert.h"
#include "toolkit/_PWSettings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    TNSPredicate::Clauses parse()
    {
        TNSPredicate::Clauses clauses;
        clauses.push_back({comparison()});
        while (skipSpaces(), at_ < text_.size()) {
            if (keyword("AND") || symbol("&&"))
                clauses.back().push_back(comparison());
            else if (keyword("OR") || symbol("||"))
                clauses.push_back({comparison()});
            else
                fail("a joining AND or OR");
        }
        return clauses;
    }

private:
    TNSPredicate::Comparison comparison()
    {
        TNSPredicate::Comparison result;
        result.keyPath = keyPath();
        skipSpaces();
        for (const char* op : {"==", "!=", "<=", ">=", "<", ">", "="}) {
            if (symbol(op)) {
                result.op = std::string(op) == "=" ? "==" : op;
                break;
            }
        }
        if (result.op.empty())
            fail("an operator");
        result.constant = constant();
        return result;
    }

    std::string keyPath()
    {
        skipSpaces();
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' || text_[at_] == '.'))
            ++at_;
        if (at_ == start)
            fail("a key path");
        return text_.substr(start, at_ - start);
    }

    FNValue constant()
    {
        skipSpaces();
        if (keyword("YES") || keyword("TRUE"))
            return true;
        if (keyword("NO") || keyword("FALSE"))
            return false;
        if (keyword("NIL") || keyword("nil"))
            return FNValue();
        if (at_ < text_.size() && (text_[at_] == '\'' || text_[at_] == '"')) {
            const char quote = text_[at_++];
            const std::size_t end = text_.find(quote, at_);
            if (end == std::string::npos)
                fail("the end of the string");
            std::string value = text_.substr(at_, end - at_);
            at_ = end + 1;
            return value;
        }
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        const bool hex = text_.compare(at_, 2, "0x") == 0;
        const double number = hex ? static_cast<double>(std::strtoll(start, &end, 16)) : std::strtod(start, &end);
        if (end == start)
            fail("a constant");
        at_ += static_cast<std::size_t>(end - start);
        if (!hex && number == std::floor(number) && std::string(start, static_cast<std::size_t>(end - start)).find_first_of(".eE") == std::string::npos)
            return static_cast<std::int64_t>(number);
        return number;
    }

    void skipSpaces()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    bool symbol(const char* symbol)
    {
        const std::string expected(symbol);
        if (text_.compare(at_, expected.size(), expected) != 0)
            return false;
        at_ += expected.size();
        return true;
    }

    bool keyword(const char* word)
    {
        const std::string expected(word);
        const std::size_t end = at_ + expected.size();
        if (text_.compare(at_, expected.size(), expected) != 0 ||
            (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')))
            return false;
        at_ = end;
        return true;
    }

    [[noreturn]] void fail(const char* expected)
    {
        FNRaiseInternalInconsistency(FNFormat("Unable to parse the condition \"%@\": expected %s at %d", text_, expected,
                                              static_cast<int>(at_)));
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

bool compare(const FNValue& value, const std::string& op, const FNValue& constant)
{
    if (value.isNumber() && constant.isNumber()) {
        const double left = value.doubleValue();
        const double right = constant.doubleValue();
        if (op == "==")
            return left == right;
        if (op == "!=")
            return left != right;
        if (op == "<")
            return left < right;
        if (op == "<=")
            return left <= right;
        if (op == ">")
            return left > right;
        return left >= right;
    }
    if (op == "==")
        return value == constant;
    if (op == "!=")
        return value != constant;
    // Ordering means nothing between other kinds of values.
    return false;
}

} // namespace

TNSPredicate::TNSPredicate(std::string text, Clauses clauses) : text_(std::move(text)), clauses_(std::move(clauses)) {}

std::shared_ptr<TNSPredicate> TNSPredicate::predicateWithText(const std::string& text)
{
    return std::make_shared<TNSPredicate>(text, Parser(text).parse());
}

bool TNSPredicate::evaluateWithObject(const _PWSettings& settings) const
{
    for (const auto& conjunction : clauses_) {
        bool holds = true;
        for (const Comparison& comparison : conjunction)
            holds = holds && compare(settings.valueForKeyPath(comparison.keyPath), comparison.op, comparison.constant);
        if (holds)
            return true;
    }
    return false;
}

std::string TNSPredicate::description() const
{
    return FNFormat("<%@: %@>", className(), text_);
}
