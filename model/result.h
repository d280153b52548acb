#pragma once
// The outcome of an operation that can fail: success, or one message for the user that
// names the file and the cause ("plan.csv: row 4, column A1: 5 is out of range 0 to 4").

#include <string>
#include <utility>

namespace orna
{

class [[nodiscard]] TResult
{
public:
    /// Success.
    TResult() = default;
    static TResult Failure(std::string Message)
    {
        TResult result;
        result.m_failed = true;
        result.m_message = std::move(Message);
        return result;
    }

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    /// Empty on success.
    const std::string& Message() const { return m_message; }

private:
    bool m_failed = false;
    std::string m_message;
};

} // namespace orna
