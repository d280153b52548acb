#pragma once

#include "model/lines.h"
#include "model/slabpool.h"
#include "model/sortlist.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace orna
{

class TWriter;
class TReader;

/**
 * Text of at most N single-byte characters. Whatever is stored is cut to the
 * bound without notice. Short texts are kept inline; a bound above the inline
 * room keeps longer texts in a buffer of N characters of their own, so that a
 * component with a usual title costs one allocation and stays small.
 */
template <std::size_t N> class TBoundedString
{
    static_assert(N < 256);
    // Room inline: all of N when it is small, else what keeps the whole at 64 bytes.
    static constexpr std::size_t Inline = N <= 62 ? N : 55;
    static constexpr bool CanSpill = N > Inline;

public:
    static constexpr std::size_t MaxLength = N;

    TBoundedString() = default;
    TBoundedString(std::string_view Text) { *this = Text; }
    TBoundedString(const char* Text) { *this = std::string_view(Text); }
    TBoundedString(const std::string& Text) { *this = std::string_view(Text); }
    TBoundedString(const TBoundedString& Other) { *this = Other.view(); }
    TBoundedString(TBoundedString&& Other) noexcept { Steal(Other); }
    ~TBoundedString() { Release(); }

    TBoundedString& operator=(const TBoundedString& Other)
    {
        return this == &Other ? *this : *this = Other.view();
    }
    TBoundedString& operator=(TBoundedString&& Other) noexcept
    {
        if (this != &Other) {
            Release();
            Steal(Other);
        }
        return *this;
    }
    TBoundedString& operator=(std::string_view Text)
    {
        const std::size_t length = Text.size() < N ? Text.size() : N;
        if (length <= Inline) {
            // Text may lie in the buffer given up here, so copy before freeing it.
            char* old = nullptr;
            if constexpr (CanSpill) {
                old = Spilled() ? m_store.heap : nullptr;
            }
            if (length > 0) {
                std::char_traits<char>::move(m_store.text, Text.data(), length);
            }
            m_length = static_cast<std::uint8_t>(length);
            delete[] old;
        } else if constexpr (CanSpill) {
            if (!Spilled()) {
                auto* heap = new char[N];
                Text.copy(heap, length);
                m_store.heap = heap;
            } else {
                std::char_traits<char>::move(m_store.heap, Text.data(), length);
            }
            m_length = static_cast<std::uint8_t>(length);
        }
        return *this;
    }
    TBoundedString& operator=(const char* Text) { return *this = std::string_view(Text); }
    TBoundedString& operator=(const std::string& Text) { return *this = std::string_view(Text); }

    std::string_view view() const { return {Data(), m_length}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }

    friend bool operator==(const TBoundedString& A, std::string_view B) { return A.view() == B; }

private:
    bool Spilled() const { return CanSpill && m_length > Inline; }
    const char* Data() const
    {
        if constexpr (CanSpill) {
            if (Spilled()) {
                return m_store.heap;
            }
        }
        return m_store.text;
    }
    void Release()
    {
        if constexpr (CanSpill) {
            if (Spilled()) {
                delete[] m_store.heap;
            }
        }
        m_length = 0;
    }
    void Steal(TBoundedString& Other) noexcept
    {
        m_store = Other.m_store;
        m_length = Other.m_length;
        Other.m_length = 0;
    }

    struct TInline {
        char text[Inline];
    };
    union TSpill {
        char text[Inline];
        char* heap;
    };
    std::conditional_t<CanSpill, TSpill, TInline> m_store;
    std::uint8_t m_length = 0;
};

using TTitle = TBoundedString<150>;
using TCode = TBoundedString<8>;
/// A list of text lines (descriptions).
using TStrings = std::vector<std::string>;

constexpr int NotFilled = -99;

/// The component type; its order is the order of components and of the report.
enum TCompType : std::uint8_t { ctPC = 0, ctBE = 1, ctSC = 2, ctEO = 3 };

/// The two-letter codes of the types, by type value.
extern const std::array<const char*, 4> CompTypeCodes;
/// The type whose two-letter code is Code; false when no type has it.
bool CompTypeFromCode(std::string_view Code, TCompType& Type);

/// The five criterion scores A1, A2, B1, B2, B3, indexed 1..5.
class TScores
{
public:
    static constexpr int Count = 5;
    TScores() { m_values.fill(NotFilled); }
    std::int32_t& operator[](int Index) { return m_values.at(static_cast<std::size_t>(Index - 1)); }
    std::int32_t operator[](int Index) const
    {
        return m_values.at(static_cast<std::size_t>(Index - 1));
    }
    bool operator==(const TScores&) const = default;

private:
    std::array<std::int32_t, Count> m_values;
};

/// One assessed environmental component.
class TComponent
{
public:
    explicit TComponent(TCompType Type = ctPC);
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static void* operator new(std::size_t Size) { return SlabAllocate(Size); }
    static void operator delete(void* Pointer, std::size_t Size) { SlabFree(Pointer, Size); }

    void Assign(const TComponent& Source);
    bool IsFilled() const;
    void WriteTo(TWriter& Writer) const;
    void ReadFrom(TReader& Reader);

    // Ordered so that the component packs into 128 bytes.
    TTitle Title;
    TCode Code;
    TCompType CompType;
    TScores Scores;
    TLines Description;
};

/// Whether Item stays before NewItem in a component list.
bool CompareComponents(const TComponent* Item, const TComponent* NewItem);
/// The order of two codes of one type prefix, by the number after the prefix.
bool CompareCodeNumbers(std::string_view CodeA, std::string_view CodeB);
/// Reads Text as a 32-bit whole number: leading blanks, then a signed decimal or "$" hex.
bool ReadCodeNumber(std::string_view Text, std::int32_t& Number);

/// Where CompareComponents places a component within its type: code numbers first,
/// then other prefixed codes by the text after the prefix, then codes without the prefix.
struct TPlaceRank {
    std::uint8_t type;
    std::uint8_t group;
    /// The length of the text compared (a code after its prefix, or a whole code).
    std::uint8_t length;
    std::int32_t number;
    /// That text's bytes, big-endian and padded with zeros: one comparison orders texts
    /// as their bytes do, and a sort never reaches into the components.
    std::uint64_t text;
    std::size_t index;

    /// The rank of C, the Index-th of a run of components.
    static TPlaceRank Of(const TComponent& C, std::size_t Index);
    /// Whether AddSorted of the run puts A before B.
    friend bool PlacedBefore(const TPlaceRank& A, const TPlaceRank& B);
};

/**
 * The components of one option, in CompareComponents order where they enter through
 * AddSorted or after Sort. Owns its components; editing a component's type or code in
 * place does not move it, and the editor then calls MarkUnsorted.
 */
class TCompList : public TSortList<TComponent>
{
public:
    TCompList();
    ~TCompList() override;

    /// Destroys the component at Index, then removes its entry.
    void Remove(int Index);
    /// Destroys every component, last to first.
    void Free();
    /// Destroys its own components, then appends copies of Source's, in Source's order.
    void Assign(const TCompList& Source);
    /**
     * Places the components as AddSorted one after another would, in O(n log n): the
     * reader's path, which must stay fast and safe for any order in a file.
     */
    void AddSortedAll(std::vector<TComponent*>& Components);
    /// The same for components built by an importer; the list then owns them.
    void AddSortedAll(std::vector<std::unique_ptr<TComponent>>& Components);
    bool MatrixFilled() const;
    void WriteTo(TWriter& Writer) const;
    void ReadFrom(TReader& Reader);
};

/// One option (alternative) of the project.
class TOption
{
public:
    TOption() = default;
    virtual ~TOption() = default;
    TOption(const TOption&) = delete;
    TOption& operator=(const TOption&) = delete;

    void Assign(const TOption& Source);
    bool MatrixFilled() const { return Components.MatrixFilled(); }
    void WriteTo(TWriter& Writer) const;
    void ReadFrom(TReader& Reader);

    TTitle Title;
    TCode Code;
    TStrings Description;
    TCompList Components;
};

/// The options in the order they were added. Owns them.
class TOptionList
{
public:
    TOptionList() = default;
    virtual ~TOptionList();
    TOptionList(const TOptionList&) = delete;
    TOptionList& operator=(const TOptionList&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    TOption* Items(int Index) const;
    int Add(TOption* Option);
    /// Removes the entry only; the caller destroys the option.
    void Delete(int Index);
    /// Destroys the option at Index, then removes its entry.
    void Remove(int Index);
    /// Destroys every option, last to first, without progress.
    void Free();
    /// Deep copy that drives the progress gauge.
    void Assign(const TOptionList& Source);
    /// True when every option is filled; tested from the last to the first.
    bool MatrixFilled() const;
    void WriteTo(TWriter& Writer) const;
    void ReadFrom(TReader& Reader);

private:
    std::vector<TOption*> m_items;
};

/// The assessment.
class TEIA
{
public:
    TEIA() = default;
    virtual ~TEIA() = default;
    TEIA(const TEIA&) = delete;
    TEIA& operator=(const TEIA&) = delete;

    void Assign(const TEIA& Source);
    bool MatrixFilled() const { return Options.MatrixFilled(); }

    /// Writes the assessment file; Error is set when it cannot be written, and Reason,
    /// when given, tells the system's reason.
    void SaveToFile(const std::string& FileName, bool& Error,
                    std::error_code* Reason = nullptr) const;
    /**
     * Reads an assessment file into this (empty) assessment; messages through the shell.
     * A file that cannot be opened, or is not a regular file, shows none: OpenFault, when
     * given, then tells why, naming the file ("Cannot open <path>: permission denied"),
     * and is left empty otherwise.
     */
    void LoadFromFile(const std::string& FileName, bool& Error, std::string* OpenFault = nullptr);

    /// The file's bytes, and reading from bytes; FileName only names the file in messages.
    std::string SaveToBytes() const;
    void LoadFromBytes(std::string_view Bytes, const std::string& FileName, bool& Error);

    TTitle Title;
    TCode Code;
    TStrings Description;
    TOptionList Options;

private:
    void LoadFrom(TReader& Reader, const std::string& FileName, bool& Error);
};

// Scoring.

/// A1 × A2 × (B1 + B2 + B3), or NotFilled when any score is missing.
int ComponentES(const TComponent& Component);
/// A range band: its name and the lowest and highest ES the criteria's ranges give in it.
struct TRangeBand {
    const char* Name;
    int Low;
    int High;
};
/// Number of range bands; band index 1 "-E" .. 11 "E".
constexpr int BandCount = 11;
/// The range bands by index, lowest first; index 0 stands for no band (NotFilled).
extern const std::array<TRangeBand, BandCount + 1> RangeBands;
/// The band index of an ES, or 0 for NotFilled. An ES beyond the table's ends, which
/// only scores out of their ranges give, is in the end band on its side.
int BandIndex(int ES);
/// The name of band 1..11; any other index gives "".
std::string BandText(int Band);
/// "-E" .. "E", "N" for 0, empty for NotFilled.
std::string RangeBand(int ES);
/// The allowed values of criterion 1..5; other indices leave Low and High alone.
void CriterionRange(int Criterion, int& Low, int& High);
/// Fills Lines with the heading and scale lines of criterion 1..5 (empty otherwise).
void CriterionTexts(int Criterion, TStrings& Lines);
/// The long name of type 0..3; other values leave Name alone.
void CompTypeName(int Type, std::string& Name);
/// The short names of the five criteria, "A1" .. "B3", by index 1..5.
extern const std::array<const char*, 6> CriterionNames;

/**
 * What keeps the matrix from being filled: the first component, in the order of the
 * options and of their lists, without all five scores, with its option and the criteria
 * it lacks ("Option OP2, component PC3 "Water quality" has no score for A2, B3"), as
 * model text. An option is named by its code (by its title without one), a component by
 * its code and title; either by its place when it has no name. Empty when the matrix
 * is filled.
 */
std::string NotFilledDetail(const TEIA& EIA);

} // namespace orna
