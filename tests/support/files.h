#pragma once
// File helpers the tests share.

#include <filesystem>
#include <string>

namespace orna::test
{

/// The bytes of the file at Path; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& Path);

} // namespace orna::test
