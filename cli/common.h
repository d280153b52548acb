#pragma once

#include "model/eiadef.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orna::cli {

/// Loads an assessment; on failure the reader's message (or one of ours) is on stderr.
bool LoadAssessment(const std::string& Path, TEIA& Eia);

/**
 * The assessment a command loads, made on first use. It is not freed: the process's end
 * gives its memory back at once, where freeing a large file's million components one by
 * one would take longer than the rest of the command. Sanitizer builds free it at exit,
 * so that their leak checks see everything the model allocated.
 */
TEIA& CommandAssessment();

/// Model text (Windows-1252) as UTF-8 for output.
std::string Utf8(std::string_view Text);

/// One RFC 4180 field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& Text);

/// The two-letter code of a type, or its number for a value outside the table.
std::string TypeCode(int Type);

/// Splits "--name value" options from positional arguments. Unknown options, missing
/// values and repeated options are usage errors (returns false with a message).
struct ParsedArgs {
    std::vector<std::string> Positional;
    std::vector<std::pair<std::string, std::string>> Options;
    std::optional<std::string> Get(const std::string& Name) const;
};
bool ParseArgs(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
               ParsedArgs& Out, std::string& Error);

/// The graph type "--type" names (color, greyscale, patch or black; color when it is
/// not given), or -1 for a name it does not know.
int GraphTypeOption(const ParsedArgs& Parsed);

/**
 * For commands that take one assessment file and the options Known: parses the
 * arguments and loads the file. Returns exitOk when Eia holds the assessment, otherwise
 * the exit code the command returns (the message is already on stderr).
 */
int ParseAndLoad(const std::vector<std::string>& Args, const std::vector<std::string>& Known,
                 const std::string& Command, ParsedArgs& Parsed, TEIA& Eia);

/**
 * For commands that make an assessment file from another form: takes one input file and
 * -o OUT.orn, reads the file and lets Build fill the assessment from its bytes; Build
 * throws std::runtime_error with a message naming the place. The message goes to stderr
 * after the input's name, and no output file is left when anything fails.
 */
int ImportCommand(const std::vector<std::string>& Args, const std::string& Usage,
                  const std::function<void(const std::string& Bytes, TEIA& Eia)>& Build);

/// Writes an assessment file; exitOk, or exitBadInput with the reason on stderr.
int SaveAssessment(const TEIA& Eia, const std::string& Path);

/// Saves a file as every writer does; prints a message with the reason on failure.
bool WriteOutput(const std::string& Path, std::string_view Bytes);

} // namespace orna::cli
