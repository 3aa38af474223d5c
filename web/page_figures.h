#pragma once

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/decimal_chars.h"
#include "statistics/confidence.h"
#include "statistics/measures.h"
#include "web/page_texts.h"

// The figures the page's panels write, as the analysis window writes them:
// the analysis panel's and What if's tables share them.
namespace waitline::web {

inline std::string Fixed(double value, int decimals)
{
    std::array<char, 400> text{};
    const auto end = chars::ToChars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return {text.data(), end.ptr};
}

inline std::string_view TextKeyed(std::string_view key)
{
    for (const auto& row : kPageTexts) {
        if (row.key == key) {
            return row.text;
        }
    }
    return {};
}

// A share as a percentage with two decimals, anything else with three.
inline std::string Figure(const Measure& m, double value)
{
    return m.percent ? Fixed(value * 100.0, 2) : Fixed(value, 3);
}

inline std::string WithUnit(const Measure& m, const std::string& number)
{
    const std::string_view unit = m.percent ? std::string_view("%") : m.unit;
    return unit.empty() ? number : number + " " + std::string(unit);
}

inline std::string FigureText(const Measure& m, double value) { return WithUnit(m, Figure(m, value)); }

// The measure's interval, a dash for the measure without one, and the text
// keyed `missing` while there is none.
inline std::string IntervalText(const Measure& m, const std::optional<ConfidenceInterval>& ci, std::string_view missing)
{
    if (m.interval == nullptr) {
        return std::string(TextKeyed("none"));
    }
    if (!ci) {
        return std::string(TextKeyed(missing));
    }
    return WithUnit(m, Figure(m, ci->low) + " \u2013 " + Figure(m, ci->high));
}

}  // namespace waitline::web
