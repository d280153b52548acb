/*
 * Builds a component on the heap and fills it from plain values for tests.
 */
#include "tests/support/assessment.h"

namespace orna::test
{

TComponent* Comp(TCompType Type, const std::string& Code, const std::string& Title,
                 std::array<int, 5> Scores)
{
    auto* c = new TComponent(Type);
    c->Code = Code;
    c->Title = Title;
    // Component scores count from 1, so Scores[0] goes to c->Scores[1]; slot 0 stays as
    // constructed.
    for (int i = 1; i <= 5; ++i) {
        c->Scores[i] = Scores[static_cast<std::size_t>(i - 1)];
    }
    return c;
}

} // namespace orna::test
