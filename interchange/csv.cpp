#include "interchange/csv.h"

#include "interchange/format.h"

#include "model/cp1252.h"
#include "model/names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orna
{

namespace
{

// The columns of a scores table; ES and RB are known but read past.
enum TColumn {
    colOptionCode,
    colOptionTitle,
    colCode,
    colTitle,
    colType,
    colA1,
    colCount = colA1 + 5,
    colES = colCount,
    colRB,
    colUnknown
};

const std::array<const char*, colCount> kColumnNames = {"option_code",
                                                        "option_title",
                                                        "component_code",
                                                        "component_title",
                                                        "type",
                                                        "A1",
                                                        "A2",
                                                        "B1",
                                                        "B2",
                                                        "B3"};

std::string Place(int Row, const std::string& Column)
{
    return "row " + std::to_string(Row) + ", column " + Column;
}

[[noreturn]] void Refuse(int Row, const std::string& Column, const std::string& What)
{
    throw EFormatInput(Place(Row, Column), What);
}

/// Splits the bytes into records of fields, one record at a time.
class TCsvSplitter
{
public:
    TCsvSplitter(std::string_view Bytes, char Separator) : m_bytes(Bytes), m_separator(Separator) {}

    /**
     * The next record; false at the end. Row counts records, the first being row 1.
     * Fields past the first Max are read but not kept, so that a hostile record costs
     * no memory for them: Beyond tells how many there were and whether any held text.
     * Fields are views into the bytes, or for a quoted field with doubled quotes into
     * the splitter, valid until the next call.
     */
    bool Next(std::vector<std::string_view>& Fields, std::size_t Max)
    {
        Beyond = 0;
        BeyondText = false;
        if (m_at >= m_bytes.size()) {
            Fields.clear();
            return false;
        }
        ++Row;
        // The vector's room is kept from record to record.
        std::size_t count = 0;
        std::string_view spare;
        while (true) {
            const bool kept = count < Max;
            if (kept && count == Fields.size()) {
                Fields.emplace_back();
            }
            if (!kept) {
                ++Beyond;
            }
            std::string_view& field = kept ? Fields[count++] : spare;
            const std::size_t column = count + Beyond;
            if (m_at < m_bytes.size() && m_bytes[m_at] == '"') {
                // Fields not kept share one place for their unquoted text.
                field = ReadQuoted(kept ? count - 1 : Max, column);
            } else {
                const char* begin = m_bytes.data() + m_at;
                const char* end = m_bytes.data() + m_bytes.size();
                const char* p = SkipPlain(begin, end);
                field = std::string_view(begin, static_cast<std::size_t>(p - begin));
                m_at += static_cast<std::size_t>(p - begin);
            }
            BeyondText = BeyondText || (!kept && !field.empty());
            if (m_at >= m_bytes.size()) {
                break;
            }
            const char c = m_bytes[m_at++];
            if (c == m_separator) {
                continue;
            }
            // A line ends with CR LF, LF or a lone CR.
            if (c == '\r' && m_at < m_bytes.size() && m_bytes[m_at] == '\n') {
                ++m_at;
            }
            break;
        }
        Fields.resize(count);
        return true;
    }

    int Row = 0;
    std::size_t Beyond = 0;
    bool BeyondText = false;

private:
    bool IsEnd(char C) const { return C == m_separator || C == '\n' || C == '\r'; }

    /// The first separator or line end from P on, or End; eight bytes a step.
    const char* SkipPlain(const char* P, const char* End) const
    {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        const std::uint64_t separator = ones * static_cast<unsigned char>(m_separator);
        auto has = [](std::uint64_t Word) { return (Word - ones) & ~Word & highs; };
        for (; End - P >= 8; P += 8) {
            std::uint64_t word;
            std::memcpy(&word, P, 8);
            if (has(word ^ separator) | has(word ^ (ones * '\n')) | has(word ^ (ones * '\r'))) {
                break;
            }
        }
        while (P < End && !IsEnd(*P)) {
            ++P;
        }
        return P;
    }

    /// A quoted field; its text is copied, when it must be, into the place Slot.
    std::string_view ReadQuoted(std::size_t Slot, std::size_t Column)
    {
        const int column = static_cast<int>(Column);
        ++m_at;
        const std::size_t begin = m_at;
        std::string* unquoted = nullptr;
        std::string_view field;
        while (true) {
            // The text up to the next quote is taken in one run.
            const void* quote = std::memchr(m_bytes.data() + m_at, '"', m_bytes.size() - m_at);
            if (!quote) {
                Refuse(Row, std::to_string(column), "the quoted field has no closing quote");
            }
            const auto at =
                static_cast<std::size_t>(static_cast<const char*>(quote) - m_bytes.data());
            const bool doubled = at + 1 < m_bytes.size() && m_bytes[at + 1] == '"';
            if (!unquoted && !doubled) {
                field = m_bytes.substr(begin, at - begin);
                m_at = at + 1;
                break;
            }
            if (!unquoted) {
                while (m_unquoted.size() <= Slot) {
                    m_unquoted.emplace_back();
                }
                unquoted = &m_unquoted[Slot];
                unquoted->clear();
            }
            unquoted->append(m_bytes.data() + m_at, at - m_at);
            m_at = at + 1;
            if (!doubled) {
                field = *unquoted;
                break;
            }
            *unquoted += '"';
            ++m_at;
        }
        if (m_at < m_bytes.size() && !IsEnd(m_bytes[m_at])) {
            Refuse(Row, std::to_string(column), "text after the closing quote");
        }
        return field;
    }

    std::string_view m_bytes;
    // The quoted fields with doubled quotes of this record, by column; a deque keeps
    // them in place as it grows.
    std::deque<std::string> m_unquoted;
    char m_separator;
    std::size_t m_at = 0;
};

/// The separator is the first of ",", ";" and tab on the header line.
char DetectSeparator(std::string_view Bytes)
{
    for (const char c : Bytes) {
        if (c == ',' || c == ';' || c == '\t') {
            return c;
        }
        if (c == '\n' || c == '\r') {
            break;
        }
    }
    return ',';
}

/// Text of the input as a message quotes it, in UTF-8.
std::string Quoted(std::string_view Raw, bool Utf8)
{
    return "\"" + MessageExcerpt(Utf8 ? std::string(Raw) : Cp1252ToUtf8(Raw)) + "\"";
}

/// Where each column is among the fields of a record; ES and RB are known but unused.
struct THeader {
    std::array<std::size_t, colCount> at{};
    std::size_t fields = 0;
};

THeader ReadHeader(const std::vector<std::string_view>& Fields, bool Utf8)
{
    THeader header;
    std::array<bool, colUnknown> seen{};
    header.fields = Fields.size();
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const std::string_view name = TrimBlanks(Fields[i]);
        std::size_t column = 0;
        while (column < colCount && !SameNameNoCase(name, kColumnNames[column])) {
            ++column;
        }
        if (column == colCount) {
            column = SameNameNoCase(name, "ES")   ? colES
                     : SameNameNoCase(name, "RB") ? colRB
                                                  : colUnknown;
        }
        if (column == colUnknown) {
            Refuse(1, std::to_string(i + 1), "unknown column " + Quoted(name, Utf8));
        }
        if (seen[column]) {
            Refuse(1, std::to_string(i + 1), "column " + Quoted(name, Utf8) + " given twice");
        }
        seen[column] = true;
        if (column < colCount) {
            header.at[column] = i;
        }
    }
    for (std::size_t column = 0; column < colCount; ++column) {
        if (!seen[column]) {
            Refuse(1, kColumnNames[column], "missing from the header");
        }
    }
    return header;
}

int ReadScore(std::string_view Field, int Criterion, int Row, bool Utf8)
{
    const std::string_view text = TrimBlanks(Field);
    if (text.empty()) {
        return NotFilled;
    }
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    bool number = i < text.size();
    long long value = 0;
    for (; i < text.size(); ++i) {
        number = number && text[i] >= '0' && text[i] <= '9';
        // Any value past the ranges will do for the message.
        value = std::min(value * 10 + (text[i] - '0'), 1000LL);
    }
    const std::string name = kColumnNames[colA1 + Criterion - 1];
    if (!number) {
        Refuse(Row, name, Quoted(text, Utf8) + " is not a whole number");
    }
    if (text[0] == '-') {
        value = -value;
    }
    int low = 0;
    int high = 0;
    CriterionRange(Criterion, low, high);
    if (value < low || value > high) {
        Refuse(Row, name,
               MessageExcerpt(text) + " is out of range " + std::to_string(low) + " to " +
                   std::to_string(high));
    }
    return static_cast<int>(value);
}

void ParseScoresCsv(std::string_view Bytes, TEIA& Eia)
{
    if (Bytes.starts_with("\xFF\xFE") || Bytes.starts_with("\xFE\xFF")) {
        Refuse(1, "1", "UTF-16 text is not read; save the table as CSV in UTF-8");
    }
    bool utf8 = Bytes.starts_with("\xEF\xBB\xBF");
    if (utf8) {
        Bytes.remove_prefix(3);
    } else {
        utf8 = IsUtf8(Bytes);
    }
    TCsvSplitter splitter(Bytes, DetectSeparator(Bytes));
    std::vector<std::string_view> fields;
    // A header of more fields than there are columns names one twice or one unknown,
    // which the fields kept already show.
    if (!splitter.Next(fields, colUnknown + 1)) {
        Refuse(1, kColumnNames[colOptionCode], "missing from the header");
    }
    const THeader header = ReadHeader(fields, utf8);

    std::vector<std::unique_ptr<TOption>> options;
    std::vector<std::vector<std::unique_ptr<TComponent>>> components;
    std::map<std::pair<std::string, std::string>, std::size_t> optionIndex;
    std::size_t last = 0;
    std::array<std::string_view, colCount> text;
    std::array<std::string, colCount> converted;
    std::string why;
    while (splitter.Next(fields, header.fields)) {
        const int row = splitter.Row;
        bool blank = !splitter.BeyondText;
        for (const std::string_view f : fields) {
            blank = blank && f.empty();
        }
        // Spreadsheets save the empty rows below a table as separators alone.
        if (blank) {
            continue;
        }
        if (splitter.Beyond > 0) {
            Refuse(row, std::to_string(header.fields + 1), "more fields than the header has");
        }
        for (std::size_t column = 0; column < colCount; ++column) {
            const std::size_t at = header.at[column];
            if (at >= fields.size()) {
                Refuse(row, kColumnNames[column], "missing");
            }
            // The apostrophe a writer put before a text that looks like a formula.
            std::string_view field = fields[at];
            if (field.starts_with('\'') && LooksLikeFormula(field.substr(1))) {
                field.remove_prefix(1);
            }
            // ASCII is the same text in both encodings, and a column only checked is
            // not kept.
            if (!utf8 || AsciiPrefix(field) == field.size()) {
                text[column] = field;
            } else if (Utf8ToModelText(field, converted[column], why)) {
                text[column] = converted[column];
            } else {
                Refuse(row, kColumnNames[column], why);
            }
        }
        TCompType type;
        const std::string_view typeName = TrimBlanks(fields[header.at[colType]]);
        if (!CompTypeFromCode(typeName, type)) {
            Refuse(row, kColumnNames[colType],
                   "unknown type " + Quoted(typeName, utf8) + " (PC, BE, SC or EO)");
        }
        auto component = std::make_unique<TComponent>(type);
        component->Code = text[colCode];
        component->Title = text[colTitle];
        for (int k = 1; k <= TScores::Count; ++k) {
            component->Scores[k] = ReadScore(fields[header.at[colA1 + k - 1]], k, row, utf8);
        }
        // Options are told apart by what they keep of their code and title.
        const TCode code(text[colOptionCode]);
        const TTitle title(text[colOptionTitle]);
        // A table lists an option's rows together: the last row's option is tried first.
        if (last >= options.size() || options[last]->Code.view() != code.view() ||
            options[last]->Title.view() != title.view()) {
            const auto [it, added] =
                optionIndex.try_emplace({code.str(), title.str()}, options.size());
            if (added) {
                options.push_back(std::make_unique<TOption>());
                options.back()->Code = code;
                options.back()->Title = title;
                components.emplace_back();
            }
            last = it->second;
        }
        components[last].push_back(std::move(component));
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        options[i]->Components.AddSortedAll(components[i]);
        Eia.Options.Add(options[i].release());
    }
}

} // namespace

TResult ReadScoresCsv(std::string_view Bytes, TEIA& Eia, const std::string& Name)
{
    return ReadInput(Name, [&] { ParseScoresCsv(Bytes, Eia); });
}

bool LooksLikeFormula(std::string_view Text)
{
    const std::size_t first = Text.find_first_not_of('\'');
    return first != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(Text[first]) != std::string_view::npos;
}

std::string CsvField(const std::string& Text)
{
    // A text a spreadsheet would run as a formula gets an apostrophe before it, which
    // keeps it text there, and is quoted.
    const bool formula = LooksLikeFormula(Text);
    if (!formula && Text.find_first_of(",\"\r\n") == std::string::npos) {
        return Text;
    }
    std::string out = formula ? "\"'" : "\"";
    for (char c : Text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string WriteScoresCsv(const TEIA& Eia)
{
    std::string out = "option_code,option_title,component_code,component_title,type,"
                      "A1,A2,B1,B2,B3,ES,RB\r\n";
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        const TOption& option = *Eia.Options.Items(i);
        for (int j = 0; j < option.Components.Count(); ++j) {
            const TComponent& c = *option.Components.Items(j);
            out += CsvField(Cp1252ToUtf8(option.Code)) + ',' +
                   CsvField(Cp1252ToUtf8(option.Title)) + ',' + CsvField(Cp1252ToUtf8(c.Code)) +
                   ',' + CsvField(Cp1252ToUtf8(c.Title)) + ',' + TypeCode(c.CompType);
            for (int k = 1; k <= TScores::Count; ++k) {
                out += ',';
                if (c.Scores[k] != NotFilled) {
                    out += std::to_string(c.Scores[k]);
                }
            }
            const int es = ComponentES(c);
            out += ',';
            if (c.IsFilled()) {
                out += std::to_string(es) + ',' + RangeBand(es);
            } else {
                out += ',';
            }
            out += "\r\n";
        }
    }
    return out;
}

} // namespace orna
