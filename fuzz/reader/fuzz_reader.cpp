// The assessment file reader on any bytes: it must load or refuse, and whatever it
// loads must write and read back to the same bytes.

#include "model/eiadef.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    orna::TEIA eia;
    bool error = false;
    eia.LoadFromBytes(bytes, "input.orn", error);
    if (error) {
        return 0;
    }
    const std::string saved = eia.SaveToBytes();
    orna::TEIA again;
    again.LoadFromBytes(saved, "saved.orn", error);
    if (error || again.SaveToBytes() != saved) {
        std::abort();
    }
    return 0;
}
