/*
 * Shared steps of the commands: parsing arguments, loading or importing an assessment, and saving
 * results. A typical command parses into a ParsedArgs, checks the number of file names, then
 * loads, with failures reported on stderr and turned into an exit code. The path being read is
 * kept in one static string, and a single assessment object is shared by whoever asks for it.
 */
#include "cli/common.h"

#include "cli/commands.h"

#include "model/assessmentfile.h"
#include "model/barcolors.h"
#include "model/cp1252.h"
#include "model/filebuffer.h"
#include "model/filer.h"
#include "model/safesave.h"

#include <iostream>
#include <map>

namespace orna::cli
{

namespace
{

std::string& Input()
{
    static std::string input;
    return input;
}

} // namespace

const std::string& CommandInput()
{
    return Input();
}

bool LoadAssessment(const std::string& Path, TEIA& Eia)
{
    // Recorded before loading, so CommandInput names the file even when the load fails. After
    // several loads it names the last one.
    Input() = Path;
    const TResult read = LoadAssessmentFile(Path, Eia);
    if (!read) {
        std::cerr << read.Message() << "\n";
    }
    return read.Ok();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces sanitizers by macros and Clang through __has_feature. The latter is tested in a
// nested #if, because a compiler without it could not parse the call.
#define ORNA_FREE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define ORNA_FREE_AT_EXIT 1
#endif
#endif

// Returns the same object on each call, so what one load put there is still present at the next.
// In an ordinary build it is never deleted and its destructor does not run at exit; the system
// takes the memory back with the process. Sanitizer builds destroy it normally.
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

std::string Utf8(std::string_view Text)
{
    return Cp1252ToUtf8(Text);
}

// Returns exitOk without printing when the matrix is filled, so a caller can go on in that case
// and otherwise return the code as it stands.
int RefuseNotFilled(const TEIA& Eia)
{
    if (Eia.MatrixFilled()) {
        return exitOk;
    }
    std::cerr << "The ORNA matrix is not filled\n" << Utf8(NotFilledDetail(Eia)) << '\n';
    return exitNotFilled;
}

std::optional<std::string> ParsedArgs::Get(const std::string& Name) const
{
    // Names are compared with their dashes, as ParseArgs stores them: "--type", not "type".
    for (const auto& [name, value] : Options) {
        if (name == Name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ParsedArgs::Output(const std::string& Name) const
{
    std::optional<std::string> path = Get(Name);
    if (path && *path == "-") {
        path = "/dev/stdout";
    }
    return path;
}

// Sorts Args into options with one value each and positional arguments. With "-o" known, "a.orn -o
// x -- -b" gives the option -o with value x and the positionals a.orn and -b. Out is added to and
// not cleared, so it should come in empty; after a failure it holds what was parsed up to that
// point.
TResult ParseArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                  ParsedArgs& Out)
{
    bool options = true;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here, as the size test leaves it to the positionals.
            bool known = false;
            for (const auto& k : Known) {
                known = known || k == a;
            }
            if (!known) {
                return TResult::Failure("unknown option " + a);
            }
            if (i + 1 >= Args.size()) {
                return TResult::Failure("option " + a + " needs a value");
            }
            if (Out.Get(a)) {
                return TResult::Failure("option " + a + " given twice");
            }
            // The next argument is taken as the value whatever it looks like, which lets "-o -"
            // reach Output; the increment keeps the loop from reading it again.
            Out.Options.emplace_back(a, Args[++i]);
        } else {
            Out.Positional.push_back(a);
        }
    }
    return {};
}

std::optional<TGraphType> GraphTypeOption(const ParsedArgs& Parsed)
{
    // A missing option means color, while an unknown name gives nullopt, so the caller can tell a
    // default from a mistake.
    const std::string name = Parsed.Get("--type").value_or("color");
    const std::map<std::string, TGraphType> types = {
        {"color", gtColor}, {"greyscale", gtGreyscale}, {"patch", gtPatch}, {"black", gtAllBlack}};
    const auto it = types.find(name);
    if (it == types.end()) {
        return std::nullopt;
    }
    return it->second;
}

int ParseAndLoad(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                 const std::string& Command, ParsedArgs& Parsed, TEIA& Eia)
{
    if (const TResult parsed = ParseArgs(Args, Known, Parsed); !parsed) {
        return UsageError(parsed.Message());
    }
    if (Parsed.Positional.size() != 1) {
        return UsageError(Command + " takes one assessment file");
    }
    return LoadAssessment(Parsed.Positional[0], Eia) ? exitOk : exitBadInput;
}

// Checks the arguments before touching a file, then reads the whole input, lets Read fill the
// shared assessment and saves it. A failure on the way returns before the output is written.
int ImportCommand(const std::vector<std::string>& Args, const std::string& Usage,
                  const TImportReader& Read)
{
    ParsedArgs p;
    if (const TResult parsed = ParseArgs(Args, {"-o"}, p); !parsed) {
        return UsageError(parsed.Message());
    }
    const auto out = p.Output("-o");
    if (p.Positional.size() != 1 || !out) {
        return UsageError(Usage);
    }
    const std::string& in = p.Positional[0];
    Input() = in;
    // Read as an assessment file is, into memory the kernel may back with huge pages.
    TInputFile file;
    if (!file.Open(in)) {
        std::cerr << file.Fault() << "\n";
        return exitBadInput;
    }
    TFileBuffer buffer(file.Size());
    std::size_t have = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the size is reached
    // or a read gives 0. For 10 bytes arriving as 6 and 4, have goes 0, 6, 10. Starting got at 1
    // only lets the loop begin.
    for (std::size_t got = 1; buffer.Data() && have < file.Size() && got > 0; have += got) {
        got = file.Read(buffer.Data() + have, file.Size() - have);
    }
    // Tested before the byte count, because a null buffer also skips the loop and would otherwise
    // be reported as a read error.
    if (!buffer.Data()) {
        std::cerr << "Not enough memory to read " << in << "\n";
        return exitBadInput;
    }
    if (have < file.Size()) {
        std::cerr << "Cannot read " << in << "\n";
        return exitBadInput;
    }
    // The view points into buffer, which ends with this function, while the assessment lives on;
    // Read must not leave references to these bytes in it.
    const std::string_view bytes(buffer.Data(), file.Size());
    TEIA& eia = CommandAssessment();
    if (const TResult read = Read(bytes, eia, in); !read) {
        std::cerr << read.Message() << "\n";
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
