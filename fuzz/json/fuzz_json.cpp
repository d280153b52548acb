// Fuzz target for the JSON reader: any input is refused or gives an assessment whose
// JSON reads back into the same JSON, so writing and reading again changes nothing.
// Reading places components as AddSorted does, which turns runs of components that
// compare equal round, so within an option those may come back in another order.
#include "interchange/json.h"
#include "model/eiadef.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
void Require(bool Condition)
{
    if (!Condition) {
        __builtin_trap();
    }
}
/// The document with each option's components in one order.
nlohmann::json Canonical(const std::string& Text)
{
    nlohmann::json doc = nlohmann::json::parse(Text);
    for (auto& option : doc["options"]) {
        auto& components = option["components"];
        std::sort(
            components.begin(), components.end(),
            [](const nlohmann::json& A, const nlohmann::json& B) { return A.dump() < B.dump(); });
    }
    return doc;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    using namespace orna;
    TEIA eia;
    if (!ReadJson(std::string(reinterpret_cast<const char*>(Data), Size), eia, "fuzz.json")) {
        return 0;
    }
    const std::string first = WriteJson(eia);
    TEIA back;
    Require(ReadJson(first, back, "first.json").Ok());
    const std::string second = WriteJson(back);
    Require(second == first || Canonical(second) == Canonical(first));
    return 0;
}
