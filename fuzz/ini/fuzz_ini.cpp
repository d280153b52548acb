// The settings file reader on any bytes: it reads every key without failing, and what it
// writes back reads back to the same file.

#include "model/inifile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    orna::TIniFile ini(bytes);
    for (const char* key : {"UseWizard", "WindowState", "Left", "Top", "Width", "Height", ""}) {
        (void)ini.ReadString("Settings", key, "x");
        (void)ini.ReadInteger("Settings", key, 7);
        (void)ini.ReadBool("Settings", key, true);
    }
    const std::string written = ini.ToBytes();
    if (orna::TIniFile(written).ToBytes() != written) {
        std::abort();
    }
    ini.WriteInteger("Settings", "Width", 640);
    if (ini.ReadInteger("Settings", "Width", 0) != 640) {
        std::abort();
    }
    return 0;
}
