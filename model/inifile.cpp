/*
 * Keeps a settings file of "[section]" and "key=value" lines as a plain list of lines and searches
 * that list anew for each access. Comments, blank lines and the order of entries therefore survive
 * an edit. A lookup finds the section's header first, then the key between it and the next header.
 * Typed reads go through ReadString and ParseInteger, typed writes through WriteString.
 * LoadFromBytes replaces the whole list, and ToBytes joins it again for saving.
 */
#include "model/inifile.h"

#include "model/names.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace orna
{

namespace
{

/// The name of a section header line ("[name]"), or false.
bool SectionName(std::string_view Line, std::string_view& Name)
{
    Line = TrimBlanks(Line);
    if (Line.size() < 2 || Line.front() != '[') {
        return false;
    }
    const std::size_t close = Line.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    // Text after the bracket is ignored, so "[ View ] x" names the section "View". "[]" is a
    // header too, with an empty name.
    Name = TrimBlanks(Line.substr(1, close - 1));
    return true;
}

/// Splits "key=value"; false for lines without "=" and comments.
bool KeyValue(std::string_view Line, std::string_view& Key, std::string_view& Value)
{
    const std::string_view trimmed = TrimBlanks(Line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return false;
    }
    // The first "=" splits the line, so a value may hold more of them: "a=b=c" is the key "a" with
    // the value "b=c".
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    Key = TrimBlanks(trimmed.substr(0, eq));
    Value = TrimBlanks(trimmed.substr(eq + 1));
    return true;
}

} // namespace

void TIniFile::LoadFromBytes(std::string_view Bytes)
{
    m_lines.clear();
    while (!Bytes.empty()) {
        const std::size_t end = Bytes.find('\n');
        std::string_view line = Bytes.substr(0, end);
        // Every carriage return before the line feed goes, so a line read, written and
        // read again stays the same.
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_lines.emplace_back(line);
        // The last line had no line feed. Going on would add 1 to npos, which wraps to 0, and the
        // loop would never end.
        if (end == std::string_view::npos) {
            break;
        }
        Bytes.remove_prefix(end + 1);
    }
}

std::string TIniFile::ToBytes() const
{
    std::string bytes;
    for (const std::string& line : m_lines) {
        bytes += line;
        // The last line gets a line feed as well, even if the loaded bytes had none there.
        bytes += '\n';
    }
    return bytes;
}

// Returns the index of the first matching header, or -1. Keys under a later header of the same
// name are not found.
int TIniFile::FindSection(std::string_view Section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i], name) && SameNameNoCase(name, TrimBlanks(Section))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TIniFile::FindKey(int Header, std::string_view Key) const
{
    for (std::size_t i = static_cast<std::size_t>(Header) + 1; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i], name)) {
            break;
        }
        std::string_view key;
        std::string_view value;
        if (KeyValue(m_lines[i], key, value) && SameNameNoCase(key, TrimBlanks(Key))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TIniFile::HasKey(std::string_view Section, std::string_view Key) const
{
    const int header = FindSection(Section);
    return header >= 0 && FindKey(header, Key) >= 0;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key,
                                 std::string_view Default) const
{
    const int header = FindSection(Section);
    const int line = header >= 0 ? FindKey(header, Key) : -1;
    // The default stands in only for a key that is absent: "key=" is found and gives an empty
    // string.
    if (line < 0) {
        return std::string(Default);
    }
    std::string_view key;
    std::string_view value;
    KeyValue(m_lines[static_cast<std::size_t>(line)], key, value);
    return std::string(value);
}

// Takes an optional sign, then decimal digits or 0x with hexadecimal ones. The whole text must fit
// that form, and Value is left alone on failure.
bool TIniFile::ParseInteger(std::string_view Text, int& Value)
{
    Text = TrimBlanks(Text);
    bool negative = false;
    if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
        negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are asked for, so a bare "0x" stays decimal and fails at the "x".
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        base = 16;
        Text.remove_prefix(2);
    }
    if (Text.empty()) {
        return false;
    }
    std::int64_t number = 0;
    for (const char c : Text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        number = number * base + digit;
        // Hexadecimal may spell the full 32 bits (0xFFFFFFFF is -1), decimal may not.
        const std::int64_t limit = base == 16 ? 0xFFFFFFFFll : 0x80000000ll;
        // Checked after each digit, so the 64-bit number cannot overflow however long the text is.
        // The decimal limit is one above the largest int, since 2147483648 is needed for
        // -2147483648; without the minus the range check below refuses it.
        if (number > limit) {
            return false;
        }
    }
    // Maps the upper half to negative values: 0xFFFFFFFF is 4294967295, less 4294967296 gives -1.
    // A minus sign is applied after this, so "-0xFFFFFFFF" is 1.
    if (base == 16 && number > std::numeric_limits<std::int32_t>::max()) {
        number -= 0x100000000ll;
    }
    if (negative) {
        number = -number;
    }
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    Value = static_cast<int>(number);
    return true;
}

int TIniFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const
{
    int value = Default;
    // A missing key reads as empty text, which does not parse, so it gives the default just as a
    // malformed number does.
    if (!ParseInteger(ReadString(Section, Key, {}), value)) {
        return Default;
    }
    return value;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const
{
    // Any number but 0 is true. Words such as "true" are not numbers and give the default.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value)
{
    std::string entry(TrimBlanks(Key));
    entry += '=';
    entry += Value;
    int header = FindSection(Section);
    if (header < 0) {
        // Sets a new section apart with a blank line, unless the file is empty or ends in one
        // already.
        if (!m_lines.empty() && !TrimBlanks(m_lines.back()).empty()) {
            m_lines.emplace_back();
        }
        m_lines.push_back("[" + std::string(TrimBlanks(Section)) + "]");
        m_lines.push_back(entry);
        return;
    }
    const int line = FindKey(header, Key);
    if (line >= 0) {
        // The whole line is replaced, so the key takes on the spelling given by the caller.
        m_lines[static_cast<std::size_t>(line)] = entry;
        return;
    }
    // After the section's last non-blank line.
    std::size_t at = static_cast<std::size_t>(header) + 1;
    // With "[A]", "x=1", a blank line and "[B]", the new entry goes in at index 2, so the blank
    // line still stands before "[B]". In a section without entries it follows the header.
    for (std::size_t i = at; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i], name)) {
            break;
        }
        if (!TrimBlanks(m_lines[i]).empty()) {
            at = i + 1;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

void TIniFile::WriteInteger(std::string_view Section, std::string_view Key, int Value)
{
    WriteString(Section, Key, std::to_string(Value));
}

void TIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value)
{
    WriteString(Section, Key, Value ? "1" : "0");
}

// A file that does not exist yet is no failure: the result is true with Ini empty, ready to be
// filled. False means that something is there which could not be opened, so the caller can avoid
// writing over it.
bool ReadIniFileToUpdate(const std::string& Path, TIniFile& Ini, std::error_code& Reason)
{
    Ini = TIniFile();
    errno = 0;
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
        // Saved at once, because the file system query below may change errno.
        const int why = errno;
        std::error_code ignored;
        // The link itself is examined, not its target, so a link that leads nowhere counts as
        // existing and is reported.
        if (!std::filesystem::exists(std::filesystem::symlink_status(Path, ignored))) {
            return true;
        }
        // The stream need not set errno when it fails; EIO then stands in, so that Reason never
        // reads as success.
        Reason = std::error_code(why ? why : EIO, std::generic_category());
        return false;
    }
    errno = 0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Reason = std::error_code(errno ? errno : EIO, std::generic_category());
        return false;
    }
    Ini.LoadFromBytes(bytes);
    return true;
}

} // namespace orna
