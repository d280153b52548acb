/*
 * Turns refusals thrown while reading into returned failures, and type numbers into codes.
 */
#include "interchange/format.h"

#include "model/eiadef.h"

namespace orna
{

TResult ReadInput(const std::string& Name, const std::function<void()>& Read)
{
    try {
        // Exceptions other than EFormatInput, such as std::bad_alloc, pass through to the caller.
        Read();
    } catch (const EFormatInput& e) {
        return TResult::Failure(Name + ": " + e.what());
    }
    return {};
}

std::string TypeCode(int Type)
{
    // Negatives are ruled out before the cast: -1 gives "-1".
    if (Type >= 0 && Type < static_cast<int>(CompTypeCodes.size())) {
        return CompTypeCodes[static_cast<std::size_t>(Type)];
    }
    return std::to_string(Type);
}

} // namespace orna
