/*
 * Reads the rows of kSettingRows. RowNamed finds a row by its option name with a linear search.
 * ReadSetting parses text by the row's kind, and then InRange decides whether the value is
 * allowed. A value comes back only when both the parse and the range check succeed.
 */
#include "engine/setting_table.h"

#include <cmath>

#include "engine/number_text.h"

namespace waitline {

const SettingRow* RowNamed(std::string_view name)
{
    for (const SettingRow& row : kSettingRows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

bool InRange(const SettingRange& range, double value)
{
    const bool counted = range.kind != ValueKind::Number;
    // Whole numbers and distribution places may not have a fraction, so 2.5 servers is refused
    // before the bounds are looked at.
    if (counted && value != std::floor(value)) {
        return false;
    }
    // Compared as doubles, whole bounds too: every 64-bit seed is at most
    // the largest one's nearest double.
    const double lowest = counted ? double(range.fewest) : range.lowest;
    const double highest = counted ? double(range.most) : range.highest;
    return value >= lowest && value <= highest;
}

std::optional<SettingValue> ReadSetting(const SettingRow& row, std::string_view text)
{
    SettingValue value;
    switch (row.range.kind) {
    case ValueKind::Distribution: {
        const std::optional<Distribution> named = DistributionNamed(text);
        if (!named) {
            return std::nullopt;
        }
        value.distribution = *named;
        // The distribution's place doubles as its number, so InRange checks it against 0 to 5.
        value.number = double(static_cast<std::size_t>(*named));
        break;
    }
    case ValueKind::Number: {
        // Read as the demo reads a typed rate.
        const std::optional<double> number = StrictNumber(text);
        if (!number) {
            return std::nullopt;
        }
        value.number = *number;
        break;
    }
    case ValueKind::Whole: {
        const std::optional<std::uint64_t> whole = DigitsNumber(text);
        if (!whole) {
            return std::nullopt;
        }
        value.whole = *whole;
        value.number = double(*whole);
        break;
    }
    }
    // A parsed value out of range is refused the same way as unreadable text.
    return InRange(row.range, value.number) ? std::optional(value) : std::nullopt;
}

}  // namespace waitline
