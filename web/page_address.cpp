/*
 * Reads a query over given settings and writes settings back as a query. ReadAddress splits the
 * query into pairs at '&' and at the first '=' and percent-decodes both sides. It then hands each
 * pair to a Reader, which applies good values, collects notices for bad ones, and gathers unknown
 * names until finish() reports them together. AddressQuery and QueueBQuery go the other way,
 * encoding each value so that it reads back unchanged.
 */
#include "web/page_address.h"

#include <limits>

#include "engine/number_text.h"
#include "engine/setting_table.h"
#include "engine/translatable.h"

namespace waitline::web {
namespace {

// Returns -1 for any character that is not a hex digit.
int HexDigit(char h)
{
    return h >= '0' && h <= '9'   ? h - '0'
           : h >= 'a' && h <= 'f' ? h - 'a' + 10
           : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                  : -1;
}

std::string Decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The two characters after position i are looked at only when they exist. Otherwise they
        // count as -1, so a '%' near the end of the text is copied as it is.
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        // '+' stands for a space, as in form encoding. A '%' with two hex digits after it becomes
        // that byte, and "%41" gives 'A'. Any other '%', such as in "%zz", is kept literally.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits just consumed.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Encoded(std::string_view text)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Only letters, digits and "-._~" pass through. Every other byte becomes %XY in upper-case
        // hex, each byte of a multi-byte UTF-8 character separately, so a space gives "%20".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4U];
            out += kHex[byte & 0x0FU];
        }
    }
    return out;
}

// A text from the address as a notice quotes it: no longer than a notice's
// line, so that a long value cannot push the notice off the page.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t kMostShown = 40;
    std::string shown(text.substr(0, kMostShown));
    if (text.size() > kMostShown) {
        // Cut at a character's start, not inside one.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0U) == 0x80U) {
            shown.pop_back();
        }
        if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0U) {
            shown.pop_back();
        }
        shown += "\u2026";
    }
    return "\u2018" + shown + "\u2019";
}

// What a setting allows, as a notice says it.
std::string Allowed(const SettingRow& row)
{
    const SettingRange& range = row.range;
    switch (range.kind) {
    case ValueKind::Distribution: return WAITLINE_TR("Page", "a distribution the boxes list");
    case ValueKind::Number:
        return WAITLINE_TR("Page", "a number from ") + DecimalText(range.lowest) + WAITLINE_TR("Page", " to ") +
               DecimalText(range.highest);
    case ValueKind::Whole: break;
    }
    // A `most` of the largest uint64 means no upper bound.
    if (range.most == std::numeric_limits<std::uint64_t>::max()) {
        return WAITLINE_TR("Page", "a whole number of ") + std::to_string(range.fewest) +
               WAITLINE_TR("Page", " or more");
    }
    return WAITLINE_TR("Page", "a whole number from ") + std::to_string(range.fewest) + WAITLINE_TR("Page", " to ") +
           std::to_string(range.most);
}

class Reader {
public:
    Reader(const Settings& settings, std::string_view prefix) : prefix_(prefix) { reading_.settings = settings; }

    void read(const std::string& name, const std::string& value)
    {
        const bool queueB = name.starts_with(kQueueBPrefix);
        // Names carrying "b." are read only by the B reader, and all other names only by the
        // reader without a prefix.
        if (queueB != (prefix_ == kQueueBPrefix)) {
            return;
        }
        // Set before the name is checked, so even an unknown or bad "b." name counts as naming
        // queue B.
        reading_.named = true;
        const SettingRow* row = RowNamed(std::string_view(name).substr(prefix_.size()));
        // Rows not marked for the address are unknown, and so is a seed given under "b.".
        if (row == nullptr || (row->use & kInAddress) == 0 || (queueB && row->id == SettingId::Seed)) {
            unknown_.push_back(name);
            return;
        }
        const std::optional<SettingValue> read = ReadSetting(*row, value);
        // A value that does not read leaves its setting untouched and gets its own notice.
        if (!read) {
            refuse(name, value, Allowed(*row));
        } else if (!Assign(reading_.settings, row->id, *read)) {
            // When Assign does not store the value in the settings, its whole value is taken as
            // the seed.
            reading_.seed = read->whole;
        }
    }

    AddressReading finish()
    {
        // Unknown names share one notice however many there are: the first
        // few named, the count of the rest.
        constexpr std::size_t kMostNamed = 3;
        if (!unknown_.empty()) {
            std::string names;
            // With five unknown names, the notice quotes the first three, then adds " and 2 more".
            for (std::size_t k = 0; k < unknown_.size() && k < kMostNamed; ++k) {
                names += (k == 0 ? "" : ", ") + Quoted(unknown_[k]);
            }
            if (unknown_.size() > kMostNamed) {
                names += WAITLINE_TR("Page", " and ") + NumberToText(std::int64_t(unknown_.size() - kMostNamed)) +
                         WAITLINE_TR("Page", " more");
            }
            reading_.notices.push_back((unknown_.size() == 1
                                            ? WAITLINE_TR("Page", "The address names ") + names +
                                                  WAITLINE_TR("Page", ", which is no setting: it is left out.")
                                            : WAITLINE_TR("Page", "The address names ") + names +
                                                  WAITLINE_TR("Page", ", which are no settings: they are left out.")));
        }
        Settings& s = reading_.settings;
        // Checked after every pair is read, so it judges the final combination whatever order the
        // names came in.
        if (s.servers > s.queueLength) {
            reading_.notices.push_back(
                WAITLINE_TR("Page", "The address gives more servers than places: one server is used."));
            s.servers = 1;
        }
        return std::move(reading_);
    }

private:
    void refuse(std::string_view name, std::string_view value, const std::string& allowed)
    {
        reading_.notices.push_back(WAITLINE_TR("Page", "The address gives ") + std::string(name) + " " + Quoted(value) +
                                   WAITLINE_TR("Page", ", but it must be ") + allowed +
                                   WAITLINE_TR("Page", ": the default is used."));
    }

    std::string_view prefix_;
    AddressReading reading_;
    std::vector<std::string> unknown_;
};

}  // namespace

AddressReading ReadAddress(std::string_view query, const Settings& settings, std::string_view prefix)
{
    Reader reader(settings, prefix);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Empty pairs, such as those from "&&" or a trailing '&', are skipped. A pair without '='
        // is read with an empty value.
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        reader.read(Decoded(pair.substr(0, equals)),
                    equals == std::string_view::npos ? std::string() : Decoded(pair.substr(equals + 1)));
    }
    return reader.finish();
}

std::string AddressQuery(const Settings& settings, std::uint64_t seed)
{
    std::string query;
    for (const SettingRow& row : kSettingRows) {
        if ((row.use & kInAddress) == 0) {
            continue;
        }
        // Rows are written in kSettingRows order. The seed row takes the seed argument, not a
        // value from the settings.
        const std::string value = row.id == SettingId::Seed ? std::to_string(seed) : ValueText(settings, row.id);
        query += (query.empty() ? "" : "&") + std::string(row.name) + "=" + Encoded(value);
    }
    return query;
}

std::string QueueBQuery(const Settings& a, const Settings& b)
{
    std::string query;
    for (const SettingRow& row : kSettingRows) {
        if ((row.use & kInAddress) == 0 || row.id == SettingId::Seed) {
            continue;
        }
        const std::string value = ValueText(b, row.id);
        if (value != ValueText(a, row.id)) {
            // Every pair starts with "&", so the result can be appended straight to AddressQuery's
            // output.
            query += "&" + std::string(kQueueBPrefix) + std::string(row.name) + "=" + Encoded(value);
        }
    }
    return query;
}

}  // namespace waitline::web
