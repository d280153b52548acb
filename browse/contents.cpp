/*
 * Builds the report document by appending: AddText and the format builders each wrap their value
 * in an object, and AddObject is the one place where it enters the list. The pointers returned are
 * for further changes to an object; the list keeps ownership. Objects end up in call order, which
 * is the reading order.
 */
#include "browse/contents.h"

#include "browse/markup.h"

namespace orna
{

namespace
{
const TFont kDocumentFont("Times New Roman", 10);
}

THuxContents::THuxContents()
    : DefaultFont(kDocumentFont), PageHeaderFont(kDocumentFont), PageFooterFont(kDocumentFont),
      PageNumberFont(kDocumentFont)
{
}

THuxContents::~THuxContents() = default;

THuxText* THuxContents::AddText(std::string Line)
{
    return AddObject(std::make_unique<THuxText>(std::move(Line)));
}

void THuxContents::AddLines(const TStringList& Lines)
{
    for (const std::string& line : Lines) {
        AddText(line);
    }
}

THuxBrowseObject* THuxContents::AddObject(std::unique_ptr<THuxBrowseObject> Object)
{
    if (!Object) {
        return nullptr;
    }
    return m_objects.Add(std::move(Object))->Object.get();
}

THuxFormat* THuxContents::AddFormat(std::unique_ptr<THuxFormat> Format)
{
    return AddObject(std::move(Format));
}

THuxFormat* THuxContents::BlockBegin()
{
    return AddFormat(std::make_unique<THuxFormat>(fkBlockBegin));
}

THuxFormat* THuxContents::BlockEnd()
{
    return AddFormat(std::make_unique<THuxFormat>(fkBlockEnd));
}

THuxFormat* THuxContents::FontSet(const TFont& Font)
{
    auto record = std::make_unique<THuxFormat>(fkFontSet);
    record->Font = Font;
    return AddFormat(std::move(record));
}

THuxFormat* THuxContents::PageBreak()
{
    return AddFormat(std::make_unique<THuxFormat>(fkPageBreak));
}

THuxFormat* THuxContents::MarginLeft(double Cm)
{
    auto record = std::make_unique<THuxFormat>(fkMarginLeft);
    record->Length = Cm;
    // Only the first margin is kept here: after MarginLeft(2.5) and MarginLeft(4)
    // InitialLeftMargin is still 2.5, though both records are in the list.
    if (InitialLeftMargin == MarginNotSet) {
        InitialLeftMargin = Cm;
    }
    return AddFormat(std::move(record));
}

} // namespace orna
