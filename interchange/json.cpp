// The assessment as JSON, text decoded from Windows-1252.

#include "interchange/json.h"

#include "interchange/format.h"

#include "model/cp1252.h"
#include "model/filer.h"
#include "model/names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orna
{

using nlohmann::json;

namespace
{

/**
 * The assessment as JSON text, laid out as the library's dump(2) lays out its tree (keys
 * in order, two spaces a level), written as it goes: the tree of a large assessment
 * takes many times the text's memory, and freeing it when memory has run out ends the
 * process.
 */
class TJsonWriter
{
public:
    std::string Text;

    void Write(const TEIA& Eia)
    {
        Open('{');
        Key("code");
        String(Eia.Code);
        Key("description");
        Lines(Eia.Description);
        Key("format");
        Text += "\"orna-json\"";
        Key("options");
        List(Eia.Options.Count(), [&](int i) { Option(*Eia.Options.Items(i)); });
        Key("title");
        String(Eia.Title);
        Key("version");
        Text += '1';
        Close('}');
        Text += '\n';
    }

private:
    void Option(const TOption& O)
    {
        Open('{');
        Key("code");
        String(O.Code);
        Key("components");
        List(O.Components.Count(), [&](int j) { Component(*O.Components.Items(j)); });
        Key("description");
        Lines(O.Description);
        Key("title");
        String(O.Title);
        Close('}');
    }
    void Component(const TComponent& C)
    {
        Open('{');
        Key("code");
        String(C.Code);
        Key("description");
        Lines(C.Description);
        Key("scores");
        List(TScores::Count, [&](int k) {
            Text += C.Scores[k + 1] == NotFilled ? std::string("null")
                                                 : std::to_string(C.Scores[k + 1]);
        });
        Key("title");
        String(C.Title);
        Key("type");
        const std::string type = TypeCode(C.CompType);
        Escaped(type);
        Close('}');
    }
    /// A description's lines, of an option (strings) or of a component (one block).
    template <typename TText> void Lines(const TText& Lines)
    {
        List(static_cast<int>(Lines.size()),
             [&](int i) { String(Lines[static_cast<std::size_t>(i)]); });
    }
    /// A list of N values, each written by Item; an empty one as "[]".
    template <typename F> void List(int N, F&& Item)
    {
        if (N == 0) {
            Text += "[]";
            return;
        }
        Text += '[';
        ++m_depth;
        for (int i = 0; i < N; ++i) {
            Text += i ? ",\n" : "\n";
            Indent();
            Item(i);
        }
        --m_depth;
        NewLine();
        Text += ']';
    }
    void Open(char Bracket)
    {
        Text += Bracket;
        ++m_depth;
        m_first = true;
    }
    void Close(char Bracket)
    {
        --m_depth;
        NewLine();
        Text += Bracket;
        m_first = false;
    }
    void Key(const char* Name)
    {
        Text += m_first ? "\n" : ",\n";
        m_first = false;
        Indent();
        Text += '"';
        Text += Name;
        Text += "\": ";
    }
    void NewLine()
    {
        Text += '\n';
        Indent();
    }
    void Indent() { Text.append(2 * static_cast<std::size_t>(m_depth), ' '); }
    /// Model text (Windows-1252) as a JSON string of its UTF-8.
    void String(std::string_view Model) { Escaped(Cp1252ToUtf8(Model)); }
    /// UTF-8 text as a JSON string, escaped as the library escapes it.
    void Escaped(const std::string& Utf8Text)
    {
        Text += '"';
        for (const char c : Utf8Text) {
            switch (c) {
            case '"':
                Text += "\\\"";
                break;
            case '\\':
                Text += "\\\\";
                break;
            case '\b':
                Text += "\\b";
                break;
            case '\t':
                Text += "\\t";
                break;
            case '\n':
                Text += "\\n";
                break;
            case '\f':
                Text += "\\f";
                break;
            case '\r':
                Text += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    Text += "\\u00";
                    Text += kHex[(c >> 4) & 0xF];
                    Text += kHex[c & 0xF];
                } else {
                    Text += c;
                }
            }
        }
        Text += '"';
    }

    int m_depth = 0;
    bool m_first = false;
};

/// The text of a library exception without its "[json.exception...] " prefix.
std::string Reason(const json::exception& Error)
{
    const std::string what = Error.what();
    const std::size_t end = what.find("] ");
    return what.starts_with('[') && end != std::string::npos ? what.substr(end + 2) : what;
}

/// The document as read: objects keep their members in a vector, in file order, which
/// costs one allocation per object where a map costs one per member.
using TInputJson = nlohmann::ordered_json;

std::unique_ptr<TComponent> ReadComponent(const TInputJson& C, const std::string& Where);

/// Components read while the document was parsed, by option and place in its list
/// (empty where none was read), and the first one refused: it is told when FromJson
/// reaches its place, so that the first fault in reading order is the one told.
struct TEarlyComponents {
    std::vector<std::vector<std::unique_ptr<TComponent>>> Read;
    std::optional<EFormatInput> Refusal;
    std::size_t RefusedOption = 0;
    std::size_t RefusedPlace = 0;

    /// Forgets what was read of Option, or of every option.
    void Forget(std::optional<std::size_t> Option)
    {
        if (!Option) {
            Read.clear();
        } else if (*Option < Read.size()) {
            Read[*Option].clear();
        }
        if (!Option || RefusedOption == *Option) {
            Refusal.reset();
        }
    }
};

/**
 * Builds the document as json::parse does, but keeps where the parser stopped: the
 * library names no place in some of its errors (a number too large, say). Each object of
 * options[i].components is read into a component as soon as it ends and is dropped from
 * the document, which thus never holds them all.
 */
class TJsonReader final : public nlohmann::json_sax<TInputJson>
{
public:
    explicit TJsonReader(std::string_view Text) : m_text(Text) {}

    TInputJson Root;
    TEarlyComponents Components;
    /// After a refusal: the place ("line L, column C") and what was wrong there.
    std::string Where;
    std::string What;

    bool null() override { return Put(nullptr); }
    bool boolean(bool Value) override { return Put(Value); }
    bool number_integer(number_integer_t Value) override { return Put(Value); }
    bool number_unsigned(number_unsigned_t Value) override { return Put(Value); }
    bool number_float(number_float_t Value, const string_t&) override { return Put(Value); }
    bool string(string_t& Value) override { return Put(std::move(Value)); }
    bool binary(binary_t& Value) override { return Put(TInputJson::binary(std::move(Value))); }
    bool start_object(std::size_t) override { return Open(TInputJson::object()); }
    bool key(string_t& Name) override
    {
        m_key = std::move(Name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(TInputJson::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t Position, const std::string& LastToken,
                     const TInputJson::exception& Error) override
    {
        // Position counts the bytes read. A number out of range is named by its first
        // byte; any other error by the last byte the parser read.
        const bool number = dynamic_cast<const TInputJson::out_of_range*>(&Error) != nullptr;
        std::size_t at = Position > 0 ? Position - 1 : 0;
        if (number && Position >= LastToken.size()) {
            at = Position - LastToken.size();
        }
        at = std::min(at, m_text.size());
        const std::string_view before(m_text.data(), at);
        const std::size_t newline = before.rfind('\n');
        const std::size_t column = newline == std::string_view::npos ? at + 1 : at - newline;
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        Where = "line " + std::to_string(line) + ", column " + std::to_string(column);
        if (number) {
            What = "number " + MessageExcerpt(LastToken) + " out of range";
        } else if (dynamic_cast<const TInputJson::parse_error*>(&Error)) {
            What = "not valid JSON";
        } else {
            What = Reason(Error);
        }
        return false;
    }

private:
    /// Places a value in the container being read, or as the document.
    TInputJson* Place(TInputJson Value)
    {
        if (m_open.empty()) {
            Root = std::move(Value);
            return &Root;
        }
        TInputJson& container = *m_open.back();
        if (container.is_array()) {
            container.push_back(std::move(Value));
            return &container.back();
        }
        // A repeated key replaces what was read under it before.
        if (m_open.size() == 1 && m_key == "options") {
            Components.Forget(std::nullopt);
        } else if (m_open.size() == 3 && m_inOptions && m_key == "components") {
            Components.Forget(m_open[1]->size() - 1);
        }
        TInputJson& slot = container[m_key];
        slot = std::move(Value);
        return &slot;
    }
    bool Put(TInputJson Value)
    {
        Place(std::move(Value));
        return true;
    }
    // A container is only added to while it is the innermost one, so the pointers to
    // the open ones stay valid.
    bool Open(TInputJson Container)
    {
        const std::size_t depth = m_open.size();
        const bool list = Container.is_array();
        if (depth == 1) {
            m_inOptions = list && m_open[0]->is_object() && m_key == "options";
        } else if (depth == 3) {
            m_inComponents = list && m_inOptions && m_open[2]->is_object() && m_key == "components";
        }
        m_open.push_back(Place(std::move(Container)));
        return true;
    }
    bool Close()
    {
        // After a refusal the rest is left to FromJson, which stops there.
        if (m_open.size() == 5 && m_inComponents && m_open[4]->is_object() && !Components.Refusal) {
            const std::size_t option = m_open[1]->size() - 1;
            const std::size_t place = m_open[3]->size() - 1;
            auto& read = Components.Read;
            if (read.size() <= option) {
                read.resize(option + 1);
            }
            read[option].resize(place + 1);
            try {
                read[option][place] =
                    ReadComponent(*m_open[4], "options[" + std::to_string(option) +
                                                  "].components[" + std::to_string(place) + "]");
                *m_open[4] = nullptr;
            } catch (const EFormatInput& e) {
                Components.Refusal = e;
                Components.RefusedOption = option;
                Components.RefusedPlace = place;
            }
        }
        m_open.pop_back();
        return true;
    }

    std::string_view m_text;
    std::vector<TInputJson*> m_open;
    std::string m_key;
    // Whether the open containers at depth 1 and 3 are the options and an option's
    // components.
    bool m_inOptions = false;
    bool m_inComponents = false;
};

const TInputJson& Member(const TInputJson& Object, const char* Name)
{
    static const TInputJson kNull;
    const auto it = Object.find(Name);
    return it == Object.end() ? kNull : *it;
}

std::string Text(const TInputJson& Value, const std::string& Where)
{
    if (Value.is_null()) {
        return {};
    }
    if (!Value.is_string()) {
        throw EFormatInput(Where, "text expected");
    }
    std::string out;
    std::string why;
    if (!Utf8ToModelText(Value.get_ref<const std::string&>(), out, why)) {
        throw EFormatInput(Where, why);
    }
    return out;
}

TStrings ReadLines(const TInputJson& Value, const std::string& Where)
{
    TStrings lines;
    if (Value.is_null()) {
        return lines;
    }
    if (!Value.is_array()) {
        throw EFormatInput(Where, "a list of lines expected");
    }
    for (std::size_t i = 0; i < Value.size(); ++i) {
        lines.push_back(Text(Value[i], Where + "[" + std::to_string(i) + "]"));
    }
    return lines;
}

void RequireObject(const TInputJson& Value, const std::string& Where)
{
    if (!Value.is_object()) {
        throw EFormatInput(Where, "object expected");
    }
}

/// A whole number; none for any other value, or for one beyond the signed 64-bit range,
/// which would otherwise wrap round to a small negative number.
std::optional<long long> WholeNumber(const TInputJson& Value)
{
    if (Value.is_number_unsigned()) {
        const auto n = Value.get<TInputJson::number_unsigned_t>();
        if (n > static_cast<TInputJson::number_unsigned_t>(std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return static_cast<long long>(n);
    }
    if (Value.is_number_integer()) {
        return Value.get<long long>();
    }
    return std::nullopt;
}

TCompType ReadType(const TInputJson& Value, const std::string& Where)
{
    if (Value.is_string()) {
        const std::string& name = Value.get_ref<const std::string&>();
        if (TCompType type; CompTypeFromCode(name, type)) {
            return type;
        }
        throw EFormatInput(Where,
                           "unknown type \"" + MessageExcerpt(name) + "\" (PC, BE, SC or EO)");
    }
    // A number stands for the type's value.
    if (const auto n = WholeNumber(Value); n && *n >= ctPC && *n <= ctEO) {
        return static_cast<TCompType>(*n);
    }
    throw EFormatInput(Where, "type PC, BE, SC or EO expected");
}

void ReadScores(const TInputJson& Value, TScores& Scores, const std::string& Where)
{
    if (Value.is_null()) {
        return;
    }
    if (!Value.is_array() || Value.size() != TScores::Count) {
        throw EFormatInput(Where, "a list of five scores expected");
    }
    for (int k = 1; k <= TScores::Count; ++k) {
        const TInputJson& s = Value[static_cast<std::size_t>(k - 1)];
        const std::string where = Where + "[" + std::to_string(k - 1) + "]";
        if (s.is_null()) {
            Scores[k] = NotFilled;
        } else if (const auto n = WholeNumber(s); n && *n >= INT32_MIN && *n <= INT32_MAX) {
            Scores[k] = static_cast<std::int32_t>(*n);
        } else {
            throw EFormatInput(where, "a whole number or null expected");
        }
    }
}

std::unique_ptr<TComponent> ReadComponent(const TInputJson& C, const std::string& Where)
{
    RequireObject(C, Where);
    auto component = std::make_unique<TComponent>(ReadType(Member(C, "type"), Where + ".type"));
    component->Title = Text(Member(C, "title"), Where + ".title");
    component->Code = Text(Member(C, "code"), Where + ".code");
    component->Description = ReadLines(Member(C, "description"), Where + ".description");
    ReadScores(Member(C, "scores"), component->Scores, Where + ".scores");
    return component;
}

void FromJson(const TInputJson& Doc, TEarlyComponents& Early, TEIA& Eia)
{
    RequireObject(Doc, "document");
    if (Member(Doc, "format") != "orna-json") {
        throw EFormatInput("format", "\"orna-json\" expected");
    }
    if (Member(Doc, "version") != 1) {
        throw EFormatInput("version", "version 1 expected");
    }
    Eia.Code = Text(Member(Doc, "code"), "code");
    Eia.Title = Text(Member(Doc, "title"), "title");
    Eia.Description = ReadLines(Member(Doc, "description"), "description");
    const TInputJson& options = Member(Doc, "options");
    if (!options.is_null() && !options.is_array()) {
        throw EFormatInput("options", "a list of options expected");
    }
    for (std::size_t i = 0; options.is_array() && i < options.size(); ++i) {
        const std::string where = "options[" + std::to_string(i) + "]";
        const TInputJson& o = options[i];
        RequireObject(o, where);
        auto option = std::make_unique<TOption>();
        option->Code = Text(Member(o, "code"), where + ".code");
        option->Title = Text(Member(o, "title"), where + ".title");
        option->Description = ReadLines(Member(o, "description"), where + ".description");
        const TInputJson& comps = Member(o, "components");
        if (!comps.is_null() && !comps.is_array()) {
            throw EFormatInput(where + ".components", "a list of components expected");
        }
        std::vector<std::unique_ptr<TComponent>> built;
        if (i < Early.Read.size()) {
            built = std::move(Early.Read[i]);
        }
        built.resize(comps.is_array() ? comps.size() : 0);
        for (std::size_t j = 0; j < built.size(); ++j) {
            if (Early.Refusal && Early.RefusedOption == i && Early.RefusedPlace == j) {
                throw *Early.Refusal;
            }
            if (!built[j]) {
                built[j] =
                    ReadComponent(comps[j], where + ".components[" + std::to_string(j) + "]");
            }
        }
        // Placed in one pass: one by one, a large option costs time of its size squared.
        option->Components.AddSortedAll(built);
        Eia.Options.Add(option.release());
    }
}

} // namespace

std::string WriteJson(const TEIA& Eia)
{
    TJsonWriter writer;
    writer.Write(Eia);
    return std::move(writer.Text);
}

TResult ReadJson(std::string_view Text, TEIA& Eia, const std::string& Name)
{
    return ReadInput(Name, [&] {
        TJsonReader reader(Text);
        try {
            if (!TInputJson::sax_parse(Text, &reader)) {
                throw EFormatInput(reader.Where, reader.What);
            }
            FromJson(reader.Root, reader.Components, Eia);
        } catch (const TInputJson::exception& e) {
            // Not expected from the checks made while reading, but never the library's
            // bare text.
            throw EFormatInput(Reason(e));
        }
    });
}

} // namespace orna
