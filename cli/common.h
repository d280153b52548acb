#pragma once

#include "model/barcolors.h"
#include "model/eiadef.h"
#include "model/result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orna::cli
{

/// Loads an assessment; on failure the reader's message (or one of ours) is on stderr.
bool LoadAssessment(const std::string& Path, TEIA& Eia);

/// The file the command reads, once it has begun to read it (for the message when
/// memory runs out); empty before.
const std::string& CommandInput();

/**
 * The assessment a command loads, made on first use. It is not freed: the process's end
 * gives its memory back at once, where freeing a large file's million components one by
 * one would take longer than the rest of the command. Sanitizer builds free it at exit,
 * so that their leak checks see everything the model allocated.
 */
TEIA& CommandAssessment();

/// Model text (Windows-1252) as UTF-8 for output.
std::string Utf8(std::string_view Text);

/**
 * For the commands that need every score: exitOk when the matrix is filled; otherwise
 * "The ORNA matrix is not filled" and the line naming the first component that is not,
 * on stderr, and the exit code for it.
 */
int RefuseNotFilled(const TEIA& Eia);

/// Splits "--name value" options from positional arguments; after "--" every argument
/// is positional, so that a file may be named "-in.orn". Unknown options, missing values
/// and repeated options are usage errors, which the failure tells.
struct ParsedArgs {
    std::vector<std::string> Positional;
    std::vector<std::pair<std::string, std::string>> Options;
    std::optional<std::string> Get(const std::string& Name) const;
    /// The file an output option names, with "-" for standard output.
    std::optional<std::string> Output(const std::string& Name) const;
};
TResult ParseArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                  ParsedArgs& Out);

/// The graph type "--type" names (color, greyscale, patch or black; color when it is
/// not given), or none for a name it does not know.
std::optional<TGraphType> GraphTypeOption(const ParsedArgs& Parsed);

/**
 * For commands that take one assessment file and the options Known: parses the
 * arguments and loads the file. Returns exitOk when Eia holds the assessment, otherwise
 * the exit code the command returns (the message is already on stderr).
 */
int ParseAndLoad(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                 const std::string& Command, ParsedArgs& Parsed, TEIA& Eia);

/**
 * For commands that make an assessment file from another form: takes one input file and
 * -o OUT.orn, reads the file and lets Read fill the assessment from its bytes, naming the
 * input by its path. A failure's message goes to stderr, and no output file is left when
 * anything fails.
 */
using TImportReader =
    std::function<TResult(std::string_view Bytes, TEIA& Eia, const std::string& Name)>;
int ImportCommand(const std::vector<std::string>& Args, const std::string& Usage,
                  const TImportReader& Read);

/// Writes an assessment file; exitOk, or exitBadInput with the reason on stderr.
int SaveAssessment(const TEIA& Eia, const std::string& Path);

/// Saves a file as every writer does; prints a message with the reason on failure.
bool WriteOutput(const std::string& Path, std::string_view Bytes);

} // namespace orna::cli
