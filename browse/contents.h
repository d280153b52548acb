#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <QImage>

#include <memory>
#include <string>

namespace orna
{

class THuxFormat;

enum TPageNumberPosition { pnpTopRight, pnpBottomRight, pnpTopCenter, pnpBottomCenter };
enum TPageNumberFormat { pnfSideNr, pnfSideNrAfAntal, pnfNr, pnfNrAfAntal };

/// Values of THuxContents::PrintOrientation; anything else counts as portrait.
enum TPrintOrientation { proFollowPrinter = 0, proPortrait = 1, proLandscape = 2 };

/// Margins and lengths not set.
constexpr double MarginNotSet = -99;

/**
 * The report document: browse objects in reading order and the page settings that
 * apply when it is printed. It owns its objects; every walk over it (painting,
 * printing, the text and RTF forms) uses its one cursor.
 */
class THuxContents
{
public:
    THuxContents();
    ~THuxContents();
    THuxContents(const THuxContents&) = delete;
    THuxContents& operator=(const THuxContents&) = delete;

    /// Appends a text line.
    THuxText* AddText(std::string Line);
    /// AddText for each line.
    void AddLines(const TStringList& Lines);
    /// Appends an object the caller built; the document owns it from now on.
    THuxBrowseObject* AddObject(std::unique_ptr<THuxBrowseObject> Object);
    template <class T> T* AddObject(std::unique_ptr<T> Object)
    {
        T* raw = Object.get();
        AddObject(std::unique_ptr<THuxBrowseObject>(std::move(Object)));
        return raw;
    }
    /// The objects up to the matching BlockEnd are kept on one printed page.
    THuxFormat* BlockBegin();
    THuxFormat* BlockEnd();
    /// Everything after it is in a copy of Font, up to the next FontSet.
    THuxFormat* FontSet(const TFont& Font);
    THuxFormat* PageBreak();
    /// The printed left margin from here on; the first call also sets InitialLeftMargin.
    THuxFormat* MarginLeft(double Cm);

    THuxBrowseObject* First() { return m_objects.First(); }
    THuxBrowseObject* Last() { return m_objects.Last(); }
    THuxBrowseObject* Next() { return m_objects.Next(); }
    THuxBrowseObject* Prior() { return m_objects.Prior(); }
    THuxBrowseObject* Current() const { return m_objects.Current(); }
    std::size_t Count() const { return m_objects.Count(); }

    QImage BackGround;
    TFont DefaultFont;
    TStringList PageHeader;
    TStringList PageFooter;
    TFont PageHeaderFont;
    TFont PageFooterFont;
    TFont PageNumberFont;
    bool PageNumbers = false;
    TPageNumberPosition PageNumberPosition = pnpTopRight;
    TPageNumberFormat PageNumberFormat = pnfSideNrAfAntal;
    std::string PageNrText1 = "Side";
    std::string PageNrText2 = "af";
    /// Title of the print job; its first 31 characters are used.
    std::string PrintTitle = "Hux Print job";
    bool BackGroundStretch = false;
    bool BackGroundCenter = false;
    int FirstPageNumber = 1;
    double InitialLeftMargin = MarginNotSet;
    double InitialTopMargin = MarginNotSet;
    int PrintOrientation = proFollowPrinter;

private:
    THuxFormat* AddFormat(std::unique_ptr<THuxFormat> Format);
    ObjectListType m_objects;
};

} // namespace orna
