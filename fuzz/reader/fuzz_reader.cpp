// The assessment file reader on any bytes: it must load or refuse, and whatever it
// loads must write and read back. Reading the options on several cores must leave
// exactly what reading them in turn leaves. Each load reverses components of equal unprefixed
// codes (a new one goes before its equals), so two loads restore the saved order.

#include "model/eiadef.h"
#include "model/parallelload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
std::string Reload(std::string_view bytes)
{
    orna::TEIA eia;
    bool error = false;
    eia.LoadFromBytes(bytes, "saved.orn", error);
    if (error) {
        std::abort();
    }
    return eia.SaveToBytes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    orna::TEIA eia;
    bool error = false;
    orna::SetSpreadReadMinBytes(SIZE_MAX);
    eia.LoadFromBytes(bytes, "input.orn", error);
    orna::TEIA spread;
    bool spreadError = false;
    orna::SetSpreadReadMinBytes(0);
    spread.LoadFromBytes(bytes, "input.orn", spreadError);
    orna::SetSpreadReadMinBytes(SIZE_MAX);
    if (spreadError != error || spread.SaveToBytes() != eia.SaveToBytes()) {
        std::abort();
    }
    if (error) {
        return 0;
    }
    const std::string saved = eia.SaveToBytes();
    const std::string once = Reload(saved);
    if (once.size() != saved.size() || Reload(once) != saved) {
        std::abort();
    }
    return 0;
}
