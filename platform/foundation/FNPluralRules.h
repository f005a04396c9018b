#pragma once

#include <string>

class FNBundle;

// The plural category of a count in the locale's language ("zero", "one", "two", "few", "many" or
// "other"), by the locale's plural rules; "other" when the locale has none.
std::string FNPluralCategoryForCount(const std::string& localeIdentifier, unsigned long count);

// A plural text of a strings table: the table holds one entry per category, its key the text's
// key, "##" and the category ("NEW##one", "NEW##other"). The entry of the count's category in the
// current locale, else the "other" entry, else the value given; "%u" in it is the count, written
// for the current locale.
std::string FNLocalizedPluralStringForCount(const FNBundle& bundle, const std::string& key, const std::string& table,
                                            unsigned long count, const std::string& value = {});
