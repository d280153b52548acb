#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orna
{

class TOption;
class TReader;

/**
 * Whether the options after Reader's position are read on several cores: when they
 * take at least the bytes SetSpreadReadMinBytes sets and the address space is not
 * limited. A large file is then passed over before its options are built, even with
 * one option or on one core, so that a damaged option is found before memory is spent
 * on building it.
 */
bool ReadOnSeveralCores(const TReader& Reader);

/// Reads Count options on several cores into Items: the options, the gauge's steps and
/// any failure are those of reading them one after another.
void ReadOptionsSpread(TReader& Reader, std::int32_t Count, std::vector<TOption*>& Items);

/**
 * Options taking at least this many bytes in a file are read on several cores at
 * once, where there are several and the address space is not limited (the default is
 * 1 MiB); 0 spreads every read, even under a limit, and SIZE_MAX none.
 */
void SetSpreadReadMinBytes(std::size_t Bytes);

/// The cores this process may run on: more threads than that only slow work that is
/// bound by memory.
std::size_t UsableCores();

} // namespace orna
