#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orna
{

/**
 * The value stream objects save themselves to: tagged little-endian values, so a
 * reader can tell a damaged stream from a good one.
 */
class TObjectWriter
{
public:
    void WriteInteger(std::int32_t Value);
    void WriteBoolean(bool Value);
    void WriteFloat(double Value);
    void WriteString(std::string_view Value);
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

/// Reads what TObjectWriter wrote; after a wrong or missing value Ok() stays false
/// and every further read gives a zero value.
class TObjectReader
{
public:
    explicit TObjectReader(std::string_view Data) : m_data(Data) {}
    std::int32_t ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    std::string ReadString();
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos >= m_data.size(); }

private:
    bool Take(char Tag, std::size_t Size, const char** Bytes);
    std::string_view m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace orna
