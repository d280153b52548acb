#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orna
{

/**
 * A private-profile settings file in memory: sections and keys, names compared without
 * regard to case, values trimmed. Writing a key changes its line in place (or adds it
 * at the end of its section), so every other line of the file is kept as it was.
 * Standard C++ only, so the reader can be fuzzed on its own.
 */
class TIniFile
{
public:
    TIniFile() = default;
    explicit TIniFile(std::string_view Bytes) { LoadFromBytes(Bytes); }

    /// Any bytes are accepted; lines end in LF or CR LF.
    void LoadFromBytes(std::string_view Bytes);
    /// The file as it is to be written, each line ended by LF.
    std::string ToBytes() const;

    bool HasKey(std::string_view Section, std::string_view Key) const;
    std::string ReadString(std::string_view Section, std::string_view Key,
                           std::string_view Default) const;
    /// Decimal, or hexadecimal after "0x"/"0X"; a missing or unreadable value gives Default.
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;
    /// True when the value reads as a non-zero integer.
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;

    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);
    /// "1" or "0".
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);

    /// Reads a whole 32-bit integer as ReadInteger does; false when the text is not one.
    static bool ParseInteger(std::string_view Text, int& Value);

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    /// Index of the section's header line, or -1.
    int FindSection(std::string_view Section) const;
    /// Index of the key's line inside the section starting at Header, or -1.
    int FindKey(int Header, std::string_view Key) const;

    std::vector<std::string> m_lines;
};

/**
 * The settings file at Path as every writer of it reads it first, to keep what it does
 * not change: Ini is empty when there is no file yet. False, with the reason, when a
 * file is there and cannot be read: it is then not to be replaced, which would lose
 * what it holds.
 */
bool ReadIniFileToUpdate(const std::string& Path, TIniFile& Ini, std::error_code& Reason);

} // namespace orna
