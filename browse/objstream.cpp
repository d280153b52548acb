/*
 * Packs values into a flat byte string and unpacks them again, each one a tag letter followed by
 * its raw bytes. The writer only appends, and the reader walks the same bytes with one position,
 * so values must be read in the order and types in which they were written. One failed read makes
 * the later ones fail too, so a caller can read a whole object and test Ok() once at the end.
 */
#include "browse/objstream.h"

#include <cstring>

namespace orna
{

namespace
{
// These letters are part of the stored data: changing one makes streams written before unreadable.
constexpr char kInt = 'I';
constexpr char kBool = 'B';
constexpr char kFloat = 'F';
constexpr char kString = 'S';

void PutBytes(std::string& Out, const void* Bytes, std::size_t Size)
{
    // Little-endian on every machine we build for.
    Out.append(static_cast<const char*>(Bytes), Size);
}
} // namespace

void TObjectWriter::WriteInteger(std::int32_t Value)
{
    m_data += kInt;
    PutBytes(m_data, &Value, sizeof Value);
}

void TObjectWriter::WriteBoolean(bool Value)
{
    m_data += kBool;
    m_data += Value ? '\1' : '\0';
}

void TObjectWriter::WriteFloat(double Value)
{
    m_data += kFloat;
    PutBytes(m_data, &Value, sizeof Value);
}

void TObjectWriter::WriteString(std::string_view Value)
{
    m_data += kString;
    const auto size = static_cast<std::uint32_t>(Value.size());
    PutBytes(m_data, &size, sizeof size);
    m_data.append(Value);
}

// On success the position moves past tag and value, 9 bytes for a double. On failure Bytes stays
// unset, so callers test the result before they use it.
bool TObjectReader::Take(char Tag, std::size_t Size, const char** Bytes)
{
    if (!m_ok || m_pos >= m_data.size() || m_data[m_pos] != Tag ||
        m_data.size() - m_pos - 1 < Size) {
        m_ok = false;
        return false;
    }
    *Bytes = m_data.data() + m_pos + 1;
    m_pos += 1 + Size;
    return true;
}

std::int32_t TObjectReader::ReadInteger()
{
    const char* p;
    std::int32_t v = 0;
    if (Take(kInt, sizeof v, &p)) {
        std::memcpy(&v, p, sizeof v);
    }
    return v;
}

bool TObjectReader::ReadBoolean()
{
    const char* p;
    return Take(kBool, 1, &p) && *p != 0;
}

double TObjectReader::ReadFloat()
{
    const char* p;
    double v = 0;
    if (Take(kFloat, sizeof v, &p)) {
        std::memcpy(&v, p, sizeof v);
    }
    return v;
}

std::string TObjectReader::ReadString()
{
    const char* p;
    std::uint32_t size = 0;
    if (!Take(kString, sizeof size, &p)) {
        return {};
    }
    std::memcpy(&size, p, sizeof size);
    // The length is checked against what is left before anything is taken.
    if (m_data.size() - m_pos < size) {
        m_ok = false;
        m_pos = m_data.size();
        return {};
    }
    std::string s(m_data.substr(m_pos, size));
    m_pos += size;
    return s;
}

} // namespace orna
