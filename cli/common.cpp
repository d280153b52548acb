#include "cli/common.h"

#include "cli/commands.h"

#include "model/cp1252.h"
#include "model/filer.h"
#include "model/safesave.h"
#include "report/barcolors.h"

#include <iostream>
#include <map>

namespace orna::cli {

bool LoadAssessment(const std::string& Path, TEIA& Eia)
{
    bool error = false;
    std::string openFault;
    Eia.LoadFromFile(Path, error, &openFault);
    // The reader has shown its message, except for a file it could not open.
    if (error && !openFault.empty()) {
        std::cerr << openFault << "\n";
    }
    return !error;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORNA_FREE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ORNA_FREE_AT_EXIT 1
#endif
#endif

TEIA& CommandAssessment()
{
#ifdef ORNA_FREE_AT_EXIT
    static TEIA eia;
    return eia;
#else
    static TEIA* const eia = new TEIA;
    return *eia;
#endif
}

std::string Utf8(std::string_view Text) { return Cp1252ToUtf8(Text); }

std::string CsvField(const std::string& Text)
{
    if (Text.find_first_of(",\"\r\n") == std::string::npos) {
        return Text;
    }
    std::string out = "\"";
    for (char c : Text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string TypeCode(int Type)
{
    if (Type >= 0 && Type < static_cast<int>(CompTypeCodes.size())) {
        return CompTypeCodes[static_cast<std::size_t>(Type)];
    }
    return std::to_string(Type);
}

std::optional<std::string> ParsedArgs::Get(const std::string& Name) const
{
    for (const auto& [name, value] : Options) {
        if (name == Name) {
            return value;
        }
    }
    return std::nullopt;
}

bool ParseArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
               ParsedArgs& Out, std::string& Error)
{
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (a.size() > 1 && a[0] == '-') {
            bool known = false;
            for (const auto& k : Known) {
                known = known || k == a;
            }
            if (!known) {
                Error = "unknown option " + a;
                return false;
            }
            if (i + 1 >= Args.size()) {
                Error = "option " + a + " needs a value";
                return false;
            }
            if (Out.Get(a)) {
                Error = "option " + a + " given twice";
                return false;
            }
            Out.Options.emplace_back(a, Args[++i]);
        } else {
            Out.Positional.push_back(a);
        }
    }
    return true;
}

int GraphTypeOption(const ParsedArgs& Parsed)
{
    const std::string name = Parsed.Get("--type").value_or("color");
    const std::map<std::string, int> types = {
        {"color", gtColor}, {"greyscale", gtGreyscale}, {"patch", gtPatch}, {"black", gtAllBlack}};
    const auto it = types.find(name);
    return it == types.end() ? -1 : it->second;
}

int ParseAndLoad(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                 const std::string& Command, ParsedArgs& Parsed, TEIA& Eia)
{
    std::string error;
    if (!ParseArgs(Args, Known, Parsed, error)) {
        return UsageError(error);
    }
    if (Parsed.Positional.size() != 1) {
        return UsageError(Command + " takes one assessment file");
    }
    return LoadAssessment(Parsed.Positional[0], Eia) ? exitOk : exitBadInput;
}

int ImportCommand(const std::vector<std::string>& Args, const std::string& Usage,
                  const std::function<void(const std::string& Bytes, TEIA& Eia)>& Build)
{
    ParsedArgs p;
    std::string error;
    if (!ParseArgs(Args, {"-o"}, p, error)) {
        return UsageError(error);
    }
    const auto out = p.Get("-o");
    if (p.Positional.size() != 1 || !out) {
        return UsageError(Usage);
    }
    const std::string& in = p.Positional[0];
    std::string bytes;
    std::string fault;
    if (!ReadWholeFile(in, bytes, &fault)) {
        std::cerr << (fault.empty() ? "Cannot read " + in : fault) << "\n";
        return exitBadInput;
    }
    TEIA eia;
    try {
        Build(bytes, eia);
    } catch (const std::runtime_error& e) {
        std::cerr << in << ": " << e.what() << "\n";
        return exitBadInput;
    }
    return SaveAssessment(eia, *out);
}

int SaveAssessment(const TEIA& Eia, const std::string& Path)
{
    bool failed = false;
    std::error_code reason;
    Eia.SaveToFile(Path, failed, &reason);
    if (failed) {
        std::cerr << "Error saving file " << Path << ": " << reason.message() << "\n";
        return exitBadInput;
    }
    return exitOk;
}

bool WriteOutput(const std::string& Path, std::string_view Bytes)
{
    if (const std::error_code ec = SaveFileAtomically(Path, Bytes)) {
        std::cerr << "Cannot write " << Path << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

} // namespace orna::cli
