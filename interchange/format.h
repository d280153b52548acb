#pragma once
// What the readers and writers of the interchange formats share.

#include "model/result.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace orna
{

/// A reader's refusal of its input: the place ("line 4, column 17", "row 3, column A1",
/// "options[0].code") and the cause. It never leaves a reader, which returns it as a
/// TResult naming the input.
class EFormatInput : public std::runtime_error
{
public:
    EFormatInput(const std::string& Where, const std::string& What)
        : std::runtime_error(Where + ": " + What)
    {
    }
    explicit EFormatInput(const std::string& What) : std::runtime_error(What) {}
};

/// Runs Read; a refusal becomes the failure "Name: place: cause".
TResult ReadInput(const std::string& Name, const std::function<void()>& Read);

/// The two-letter code of a component type, or its number for a value outside the table.
std::string TypeCode(int Type);

} // namespace orna
