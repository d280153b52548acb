/*
 * Loads a whole file into a string for tests.
 */
#include "tests/support/files.h"

#include <fstream>
#include <iterator>

namespace orna::test
{

std::string ReadFile(const std::filesystem::path& Path)
{
    // Binary mode keeps line endings untranslated, so the bytes compare exactly.
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace orna::test
