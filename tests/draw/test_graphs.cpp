// The histogram and option-summary drawings, checked object by object.

#include "report/graphs.h"

#include "draw/drawobjects.h"
#include "draw/grafcomp.h"
#include "model/eiadef.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace orna;

namespace
{

// Scores A1, A2, B1, B2, B3 that land in band 1 ("-E") .. 11 ("E").
const int BandScores[12][5] = {
    {0, 0, 0, 0, 0},  {4, -3, 3, 3, 3}, {4, -3, 1, 1, 1}, {4, -2, 1, 1, 1},
    {2, -3, 1, 1, 1}, {1, -1, 1, 1, 1}, {0, 1, 1, 1, 1},  {1, 1, 1, 1, 1},
    {2, 3, 1, 1, 1},  {4, 2, 1, 1, 1},  {4, 3, 1, 1, 1},  {4, 3, 3, 3, 3},
};

/// Adds Count components of Type scored into Band (0: unscored).
void AddComponents(TOption& Option, TCompType Type, int Band, int Count = 1)
{
    // The component is filled completely, code and scores included, before it is handed over, so
    // the sorted insert sees its final state. The raw pointer passes to the option's list; nothing
    // in this helper deletes it.
    for (int i = 0; i < Count; ++i) {
        auto* c = new TComponent(Type);
        // The number is the option's current component count plus one, taken across all types, so
        // successive calls on one option keep producing new codes: two PC and then one BE end in
        // 1, 2 and 3.
        c->Code = std::string(CompTypeCodes[Type]) + std::to_string(Option.Components.Count() + 1);
        c->Title = "Component";
        // Band 0 leaves the scores as the constructor set them, so row 0 of the table is never
        // read. That differs from band 6, whose row starts with a zero but still counts as scored.
        if (Band > 0) {
            // The table columns run from 0 and the component's scores from 1, hence the shift;
            // slot 0 of the scores is left alone.
            for (int k = 0; k < 5; ++k)
                c->Scores[k + 1] = BandScores[Band][k];
        }
        Option.Components.AddSorted(c);
    }
}

// Creates an option and returns the same pointer that was put into the list, so that a test can go
// on adding components to it. Use it only while the TEIA object lives.
TOption* AddOption(TEIA& Eia, const std::string& Code, const std::string& Title = "An option")
{
    auto* option = new TOption;
    option->Code = Code;
    option->Title = Title;
    Eia.Options.Add(option);
    return option;
}

// Picks the objects of one kind by dynamic_cast and keeps the order they have in the window. Tests
// rely on that order when they index the result, so drawing in another sequence changes what
// bars[0] or lines[1] refers to. The pointers are borrowed from the window and must not outlive
// it.
template <typename T> QList<T*> ObjectsOf(const TDrawWindow& W)
{
    QList<T*> list;
    for (int i = 0; i < W.ObjectCount(); ++i)
        if (auto* o = dynamic_cast<T*>(W.Objects(i)))
            list << o;
    return list;
}

// Returns the first text that matches exactly, case included, or null when there is none. Callers
// therefore check the result before reading its position or font. An empty string is a valid
// search and finds an empty label.
TText* FindText(const TDrawWindow& W, const QString& Text)
{
    for (TText* t : ObjectsOf<TText>(W))
        if (t->Text == Text)
            return t;
    return nullptr;
}

// An absolute tolerance in centimetres: wide enough for rounding in sums such as 11 + i * 6.5 /
// 11, yet far below the smallest offset checked here, 0.05 cm.
bool Near(double A, double B)
{
    return qAbs(A - B) < 1e-5;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply rows to the
// slot of the same name. The class has no fields and every test builds its own options and
// windows, so the tests do not depend on their order.
class TestGraphs : public QObject
{
    Q_OBJECT

private slots:
    void countsByTypeAndBand()
    {
        TOption option;
        AddComponents(option, ctPC, 1, 2);
        AddComponents(option, ctBE, 1);
        AddComponents(option, ctEO, 11, 3);
        AddComponents(option, ctSC, 6);
        AddComponents(option, ctSC, 0); // not scored: not counted
        const TGraphCounts counts(option, gtPatch);
        // The first index is the type, 1 to 4 for PC, BE, SC and EO, with 5 holding the sum over
        // the types; the second is the band. Band 1 has two PC and one BE, so its sum in row 5 is
        // 3.
        QCOMPARE(counts.ScoreCounts[1][1], 2);
        QCOMPARE(counts.ScoreCounts[2][1], 1);
        QCOMPARE(counts.ScoreCounts[5][1], 3);
        QCOMPARE(counts.ScoreCounts[4][11], 3);
        QCOMPARE(counts.ScoreCounts[3][6], 1);
        // The type maximum is the largest single cell, here the three EO in band 11. The total
        // maximum is the largest sum in row 5, reached by band 1 (2 + 1) and band 11 alike.
        QCOMPARE(counts.MaxTypeCount, 3);
        QCOMPARE(counts.MaxTotalCount, 3);
        QCOMPARE(counts.GraphType, int(gtPatch));
        for (int band = 1; band <= 11; ++band)
            QCOMPARE(GraphBandText(band).isEmpty(), false);
        QCOMPARE(GraphBandText(1), QString("-E"));
        QCOMPARE(GraphBandText(6), QString("N"));
        QCOMPARE(GraphBandText(12), QString());

        // With nothing to count both maxima are 1 instead of 0, which keeps a scale that divides
        // the panel height by them finite.
        const TGraphCounts empty(TOption{});
        QCOMPARE(empty.MaxTypeCount, 1);
        QCOMPARE(empty.MaxTotalCount, 1);
    }

    void barColoursAndBrushes()
    {
        struct Row {
            TGraphType Type;
            QColor Colors[4];
            int Brushes[4];
        };
        const Row rows[] = {
            {gtColor,
             {QColor(0, 255, 0), QColor(255, 0, 0), QColor(192, 192, 192), QColor(0, 0, 255)},
             {bsSolid, bsSolid, bsSolid, bsSolid}},
            {gtGreyscale,
             {QColor(0, 0, 0), QColor(170, 170, 170), QColor(136, 136, 136), QColor(204, 204, 204)},
             {bsSolid, bsSolid, bsSolid, bsSolid}},
            {gtPatch,
             {Qt::black, Qt::black, Qt::black, Qt::black},
             {bsSolid, bsBDiagonal, bsDiagCross, bsFDiagonal}},
            {gtAllBlack,
             {Qt::black, Qt::black, Qt::black, Qt::black},
             {bsSolid, bsSolid, bsSolid, bsSolid}},
        };
        // Colour and greyscale tell the types apart by colour, patch by hatch, and all black not
        // at all. The types count from 1 while the expected arrays start at 0.
        for (const Row& row : rows) {
            for (int t = 1; t <= 4; ++t) {
                QCOMPARE(BarStyle(row.Type, t).Color, row.Colors[t - 1]);
                QCOMPARE(BarStyle(row.Type, t).BrushStyle, row.Brushes[t - 1]);
            }
        }
    }

    void panelAxesBandsAndScale()
    {
        TOption option;
        AddComponents(option, ctBE, 4, 30);
        const TGraphCounts counts(option);
        QCOMPARE(counts.MaxTypeCount, 30);
        TDrawWindow w;
        // The arguments after the window are bar width, label, panel height, panel width, baseline
        // Y, origin X, type and scale maximum. Y grows downwards, so the panel's top is at 16 -
        // 5.5 = 10.5.
        DrawPanel(counts, w, 0.45, "BE", 5.5, 6.5, 16.0, 11.0, 2, counts.MaxTypeCount);

        // The two axes must be the first lines drawn, the horizontal one before the vertical one.
        // The vertical axis ends 0.2 cm above the top of the scale, at 10.3.
        const QList<TLine*> lines = ObjectsOf<TLine>(w);
        QVERIFY(Near(lines[0]->X1, 11) && Near(lines[0]->Y1, 16) && Near(lines[0]->X2, 17.5) &&
                Near(lines[0]->Y2, 16));
        QVERIFY(Near(lines[1]->X2, 11) && Near(lines[1]->Y2, 16 - 5.5 - 0.2));
        for (TLine* l : lines) {
            QCOMPARE(int(l->PenStyle), int(psSolid));
            QCOMPARE(l->Width, -1.0);
            QCOMPARE(l->Color, QColor(Qt::black));
        }

        // Band labels centred under each band's centre, with a tick.
        for (int i = 1; i <= 11; ++i) {
            TText* t = FindText(w, GraphBandText(i));
            QVERIFY(t);
            // Band i is centred at i elevenths of the width, so band 1 sits at about 11.59 and
            // band 11 exactly on the right end of the axis, at 17.5.
            QVERIFY(Near(t->X, 11 + i * 6.5 / 11) && Near(t->Y, 16.2));
            QCOMPARE(int(t->HAlign), int(haCentre));
            QCOMPARE(int(t->VAlign), int(vaTop));
            QCOMPARE(t->Font, TFontDescriptor("TimesNewRoman", 10));
        }

        // 30 on 5.5 cm: a label every 3rd count.
        QStringList numbers;
        for (TText* t : ObjectsOf<TText>(w)) {
            // toInt() gives 0 for text that is not a number, so the band labels and the panel
            // label drop out and only the scale labels remain.
            if (t->Text.toInt() > 0) {
                numbers << t->Text;
                QVERIFY(Near(t->Y, 16 - 5.5 / 30 * t->Text.toInt()));
                QVERIFY(Near(t->X, 10.8));
                QCOMPARE(int(t->HAlign), int(haRight));
                QCOMPARE(int(t->VAlign), int(vaMiddle));
            }
        }
        // The step is trunc(30 / 5.5 * 0.5) + 1 = trunc(2.73) + 1 = 3. The order of the list also
        // fixes that labels are added from the baseline upwards.
        QCOMPARE(numbers, QStringList({"3", "6", "9", "12", "15", "18", "21", "24", "27", "30"}));
        // 2 axes + 11 band ticks + 10 scale ticks.
        QCOMPARE(lines.size(), 23);
        // The last line is the tick of the highest count, 30, level with the top of the panel and
        // ending 0.1 cm left of the axis.
        QVERIFY(Near(lines.last()->X2, 10.9) && Near(lines.last()->Y1, 10.5));

        // The one bar: all 30 BE components, the full height, red.
        const QList<TRectangle*> bars = ObjectsOf<TRectangle>(w);
        QCOMPARE(bars.size(), 1);
        // The bar is centred on its band: the left edge is the centre of band 4 minus half the
        // width of 0.45.
        QVERIFY(Near(bars[0]->X, 11 + 4 * 6.5 / 11 - 0.225) && Near(bars[0]->W, 0.45));
        QVERIFY(Near(bars[0]->Y, 10.5) && Near(bars[0]->H, 5.5));
        QCOMPARE(bars[0]->Color, QColor(255, 0, 0));
        QVERIFY(bars[0]->Filled);

        TText* label = FindText(w, "BE");
        QVERIFY(label && Near(label->X, 11.2) && Near(label->Y, 10.3));
        QCOMPARE(int(label->VAlign), int(vaBottom));
    }

    void barHeightsFollowTheScale_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("scaleMax");
        QTest::addColumn<double>("height");
        // The expected height is 5.5 * count / scaleMax. The scale is passed separately from the
        // counts, so a bar need not fill its panel: 3 of 30 gives 0.55.
        QTest::newRow("3 of 3: full height") << 3 << 3 << 5.5;
        QTest::newRow("1 of 2") << 1 << 2 << 2.75;
        QTest::newRow("3 of 30") << 3 << 30 << 0.55;
    }

    void barHeightsFollowTheScale()
    {
        // The fetched names and types have to match the columns declared in the _data slot, or Qt
        // Test aborts the run.
        QFETCH(int, count);
        QFETCH(int, scaleMax);
        QFETCH(double, height);
        TOption option;
        AddComponents(option, ctSC, 9, count);
        TDrawWindow w;
        DrawPanel(TGraphCounts(option, gtGreyscale), w, 0.45, "SC", 5.5, 6.5, 24, 3, 3, scaleMax);
        const QList<TRectangle*> bars = ObjectsOf<TRectangle>(w);
        QCOMPARE(bars.size(), 1);
        QVERIFY(Near(bars[0]->H, height) && Near(bars[0]->Y, 24 - height));
        QCOMPARE(bars[0]->Color, QColor(136, 136, 136));
        // Step = trunc(scaleMax / 5.5 * 0.5) + 1.
        int labels = 0;
        for (TText* t : ObjectsOf<TText>(w))
            labels += t->Text.toInt() > 0;
        // For a scale of 2 or 3 the step is 1 and each count gets a label; for 30 the step is 3,
        // which leaves 10 labels.
        QCOMPARE(labels, scaleMax / (int(scaleMax / 5.5 * 0.5) + 1));
    }

    void stackedTotalsOverlapByFiveMillimetres()
    {
        TOption option;
        AddComponents(option, ctEO, 2); // band 2: EO alone
        AddComponents(option, ctPC, 8); // band 8: PC 1, BE 2, EO 1
        AddComponents(option, ctBE, 8, 2);
        AddComponents(option, ctEO, 8);
        const TGraphCounts counts(option, gtColor);
        TDrawWindow w;
        // Type 5 selects the totals, stacked by type. The scale of 4 equals the whole of band 8 (1
        // + 2 + 1), so one component is 1.25 cm high and that stack reaches the top at Y = 3.
        DrawPanel(counts, w, 0.75, "", 5.0, 14.5, 8.0, 3.0, 5, 4);
        const QList<TRectangle*> bars = ObjectsOf<TRectangle>(w);
        // Rectangles come band by band from the left, and within a band in type order. Band 2
        // gives one and band 8 three, since a type with no components, here SC, adds none.
        QCOMPARE(bars.size(), 4);
        const double per = 5.0 / 4;
        // Band 2: one EO segment without the extension.
        QVERIFY(Near(bars[0]->Y, 8 - per) && Near(bars[0]->H, per));
        QCOMPARE(bars[0]->Color, QColor(0, 0, 255));
        // Band 8, bottom to top: PC, BE, EO; each later one reaching 0.05 cm down.
        const double left = 3 + 8 * 14.5 / 11 - 0.375;
        QVERIFY(Near(bars[1]->X, left) && Near(bars[1]->W, 0.75));
        QVERIFY(Near(bars[1]->Y, 8 - per) && Near(bars[1]->H, per));
        QCOMPARE(bars[1]->Color, QColor(0, 255, 0));
        // BE starts at 4.25 and is 2.55 high, so it ends at 6.80, just inside the PC segment that
        // begins at 6.75. The top edge is not moved, so the stack's height still reads correctly
        // on the scale.
        QVERIFY(Near(bars[2]->Y, 8 - 3 * per) && Near(bars[2]->H, 2 * per + 0.05));
        QCOMPARE(bars[2]->Color, QColor(255, 0, 0));
        QVERIFY(Near(bars[3]->Y, 8 - 4 * per) && Near(bars[3]->H, per + 0.05));
        QCOMPARE(bars[3]->Color, QColor(0, 0, 255));
        QVERIFY(FindText(w, "") != nullptr); // the empty label is still added

        // All black: the totals are single black bars.
        TDrawWindow black;
        // Segments would look alike in this mode, so each band gets one rectangle for its sum,
        // with no extension: band 8 is 4 * 1.25 = 5 cm high.
        DrawPanel(TGraphCounts(option, gtAllBlack), black, 0.75, "", 5.0, 14.5, 8.0, 3.0, 5, 4);
        const QList<TRectangle*> single = ObjectsOf<TRectangle>(black);
        QCOMPARE(single.size(), 2);
        QVERIFY(Near(single[1]->Y, 8 - 4 * per) && Near(single[1]->H, 4 * per));
        QCOMPARE(single[1]->Color, QColor(Qt::black));
        QCOMPARE(int(single[1]->BrushStyle), int(bsSolid));

        // Patch: the hatches of the types.
        TDrawWindow patch;
        DrawPanel(TGraphCounts(option, gtPatch), patch, 0.75, "", 5.0, 14.5, 8.0, 3.0, 5, 4);
        const QList<TRectangle*> hatched = ObjectsOf<TRectangle>(patch);
        // Index 0 is the EO segment of band 2 and index 2 the BE segment of band 8, in the same
        // order as the coloured drawing.
        QCOMPARE(int(hatched[0]->BrushStyle), int(bsFDiagonal));
        QCOMPARE(int(hatched[2]->BrushStyle), int(bsBDiagonal));
    }

    void histogramOfAnOption()
    {
        TOption option;
        option.Code = "OP1";
        option.Title = "Dam";
        AddComponents(option, ctPC, 7, 2);
        AddComponents(option, ctSC, 3);
        auto w = MakeHistogramWindow(option, gtColor);
        // The window title is built from the option's title, whereas the histogram's name uses its
        // code.
        QCOMPARE(w->windowTitle(), QString("Dam (graph)"));
        QCOMPARE(HistogramWindowName(option), QString("OP1 (histogram)"));
        QCOMPARE(w->XinCm(), 26.0);
        QCOMPARE(w->YinCm(), 25.0);
        QCOMPARE(w->Proportioning(), pAutomatic);

        TText* title = FindText(*w, "Dam");
        QVERIFY(title && Near(title->X, 2) && Near(title->Y, 1.3));
        QCOMPARE(title->Font, TFontDescriptor("TimesNewRoman", 14, fsBold));
        QCOMPARE(int(title->VAlign), int(vaMiddle));
        for (const char* label : {"PC", "BE", "SC", "EO"})
            QVERIFY(FindText(*w, label));
        // Five panels: five pairs of axes.
        int baselines = 0;
        // Counts horizontal lines longer than 6 cm. That takes in the axes of 6.5 and 14.5 cm and
        // leaves out ticks and vertical axes.
        for (TLine* l : ObjectsOf<TLine>(*w))
            baselines += Near(l->Y1, l->Y2) && l->X2 - l->X1 > 6;
        QCOMPARE(baselines, 5);
        QVERIFY(!FindText(*w, "This option has no components"));

        // The picture itself: a green PC bar at band A of the PC panel, silver SC.
        QImage image(520, 500, QImage::Format_RGB32);
        // The resolution has to be set before painting, because the drawing is expected at its
        // true size in centimetres. At 7.87 pixels per cm, 26 by 25 cm cover only about 205 by 197
        // pixels of the image.
        image.setDotsPerMeterX(787); // 20 dpi: 7.87 pixels per cm
        image.setDotsPerMeterY(787);
        w->PrintDrawing(image);
        const double ppc = 20 / 2.54;
        auto at = [&](double x, double y) {
            return image.pixelColor(static_cast<int>(x * ppc), static_cast<int>(y * ppc));
        };
        // Each probe lies on a band's centre line, a little above the expected baseline, so that
        // it falls inside the bar. The totals panel is 14.5 cm wide, so the same band 7 sits
        // further right there.
        QCOMPARE(at(3 + 7 * 6.5 / 11, 15), QColor(0, 255, 0));
        QCOMPARE(at(3 + 7 * 14.5 / 11, 7.5), QColor(0, 255, 0));
        QCOMPARE(at(3 + 3 * 6.5 / 11, 23.5), QColor(192, 192, 192));
        QCOMPARE(at(11 + 7 * 6.5 / 11, 15), QColor(Qt::white)); // no BE
    }

    void longTitlesWrapWithinSeventeenCentimetres()
    {
        TOption option;
        option.Title = "Construction of a very high concrete dam across the gorge with a reservoir "
                       "of eighteen "
                       "square kilometres and a power station of ninety megawatts";
        TDrawWindow w;
        DrawHistogram(option, gtColor, w);
        QList<TText*> lines;
        // This option has no components, so the notice about that is drawn too, also in size 14.
        // Its X is 4, and the test for X = 2 keeps it out of the title lines.
        for (TText* t : ObjectsOf<TText>(w))
            if (t->Font.Size == 14 && Near(t->X, 2))
                lines << t;
        QVERIFY(lines.size() >= 2);
        QString joined;
        for (int k = 0; k < lines.size(); ++k) {
            QVERIFY(Near(lines[k]->Y, 1.3 + 0.5 * k));
            QVERIFY(!lines[k]->Text.endsWith('-'));
            // A break between words swallows the space, so joining with single spaces must give
            // back the whole title; a lost or repeated word would show.
            joined += (k ? " " : "") + lines[k]->Text;
        }
        QCOMPARE(joined, QString::fromLatin1(option.Title.str().c_str()));

        // A word wider than the limit is broken with "-" and goes on in full.
        TOption word;
        word.Title = std::string(120, 'W');
        TDrawWindow w2;
        DrawHistogram(word, gtColor, w2);
        QList<TText*> parts;
        for (TText* t : ObjectsOf<TText>(w2))
            if (t->Font.Size == 14 && Near(t->X, 2))
                parts << t;
        QVERIFY(parts.size() >= 2);
        QVERIFY(parts[0]->Text.endsWith('-'));
        QString rest;
        // Removing the hyphens added at the breaks and joining without spaces must give all 120
        // letters again.
        for (TText* t : parts)
            rest += t->Text.endsWith('-') ? t->Text.chopped(1) : t->Text;
        QCOMPARE(rest, QString(120, 'W'));
    }

    void optionsThatCannotBeDrawn()
    {
        TOption empty;
        TDrawWindow w;
        DrawHistogram(empty, gtColor, w);
        TText* notice = FindText(w, "This option has no components");
        QVERIFY(notice && Near(notice->X, 4) && Near(notice->Y, 6));
        QCOMPARE(notice->Font, TFontDescriptor("TimesNewRoman", 14, fsBold));
        // The five empty panels still stand, on scales of 0 to 1.
        QCOMPARE(ObjectsOf<TRectangle>(w).size(), 0);
        // An empty option has maxima of 1, so each of the five panels has exactly one scale label,
        // "1".
        int ones = 0;
        for (TText* t : ObjectsOf<TText>(w)) {
            QVERIFY(t->Text.toInt() <= 1);
            ones += t->Text == "1";
        }
        QCOMPARE(ones, 5);

        TOption unscored;
        AddComponents(unscored, ctPC, 3);
        AddComponents(unscored, ctBE, 0);
        TDrawWindow w2;
        // The result is true when there is something to draw. One unscored component beside a
        // scored one is enough for false and the notice; with all components scored nothing is
        // added to the window.
        QCOMPARE(ShowNoData(TGraphCounts(unscored), w2, 12, 1, 2), false);
        QVERIFY(FindText(w2, "The component matrix is not filled"));
        TOption fine;
        AddComponents(fine, ctPC, 3);
        TDrawWindow w3;
        QCOMPARE(ShowNoData(TGraphCounts(fine), w3, 12, 1, 2), true);
        QCOMPARE(w3.ObjectCount(), 0);
    }

    void summariesSixOptionsAPage()
    {
        TEIA eia;
        for (int k = 0; k < 7; ++k) {
            // Option OPn gets n components in one band, so its bar height identifies it. OP5 is
            // left empty to bring up the notice.
            TOption* option = AddOption(eia, "OP" + std::to_string(k + 1));
            if (k != 4)
                AddComponents(*option, ctBE, 2, k + 1);
        }
        QCOMPARE(SummaryPageCount(eia), 2);
        const auto pages = MakeSummaryWindows(eia, gtColor);
        QCOMPARE(pages.size(), std::size_t(2));
        QCOMPARE(pages[0]->windowTitle(), QString("Option summary [1/2]"));
        QCOMPARE(pages[1]->windowTitle(), QString("Option summary [2/2]"));
        TText* caption = FindText(*pages[1], "Option summary [2/2]");
        QVERIFY(caption && Near(caption->X, 2) && Near(caption->Y, 1.3));

        // Page 1: three rows of two; the common scale is the largest total (7).
        for (int k = 0; k < 6; ++k) {
            // Even k goes in the left column at X = 3, odd k in the right one at 11, on baselines
            // 8, 16 and 24. OP4 (k = 3) thus has its label at 11.2 and 16 - 5.7 = 10.3.
            TText* label = FindText(*pages[0], QString("OP%1").arg(k + 1));
            QVERIFY(label);
            QVERIFY(Near(label->X, (k % 2 ? 11 : 3) + 0.2));
            QVERIFY(Near(label->Y, 8 * (k / 2 + 1) - 5.7));
        }
        const QList<TRectangle*> bars = ObjectsOf<TRectangle>(*pages[0]);
        // The legend (4 + frame) and five bars (OP5 has none); bar k is k + 1 of 7 high.
        QCOMPARE(bars.size(), 10);
        // The legend is drawn before the panels: indices 0 to 3 are the colour samples, 4 is the
        // unfilled frame, and the option bars start at 5.
        QVERIFY(Near(bars[4]->Y, 1.6) && Near(bars[4]->W, 1.4) && Near(bars[4]->H, 3.3));
        QVERIFY(!bars[4]->Filled);
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(Near(bars[i - 1]->X, 18) && Near(bars[i - 1]->Y, 1 + 0.8 * i) &&
                    Near(bars[i - 1]->W, 0.5));
            QCOMPARE(bars[i - 1]->Color, BarStyle(gtColor, i).Color);
            TText* code = FindText(*pages[0], QString::fromLatin1(i == 1   ? "PC"
                                                                  : i == 2 ? "BE"
                                                                  : i == 3 ? "SC"
                                                                           : "EO"));
            QVERIFY(code && Near(code->X, 18.6) && Near(code->Y, 1.25 + 0.8 * i));
            QCOMPARE(code->Font.Size, 8);
        }
        // OP1 is one seventh of 5.5 cm high. Index 9 is OP6, as OP5 adds no bar. The 7 comes from
        // OP7 on the next page, so heights can be compared across pages.
        QVERIFY(Near(bars[5]->H, 5.5 / 7 * 1));
        QVERIFY(Near(bars[9]->H, 5.5 / 7 * 6));
        TText* notice = FindText(*pages[0], "This option has no components");
        // OP5 is the left panel of the third row, so its notice is placed from origin 3 and
        // baseline 24.
        QVERIFY(notice && Near(notice->X, 3.2) && Near(notice->Y, 24 - 3.0));
        QCOMPARE(notice->Font.Size, 12);

        // Page 2: one panel, at origin 3 cm and baseline 8 cm.
        const QList<TLine*> axes = ObjectsOf<TLine>(*pages[1]);
        QVERIFY(Near(axes[0]->X1, 3) && Near(axes[0]->Y1, 8) && Near(axes[0]->X2, 9.5));
        QVERIFY(FindText(*pages[1], "OP7"));
        QVERIFY(!FindText(*pages[1], "OP1"));
    }

    void summaryScaleAndLegendRules()
    {
        TEIA eia;
        AddComponents(*AddOption(eia, "A"), ctPC, 5);
        const auto pages = MakeSummaryWindows(eia, gtAllBlack);
        QCOMPARE(pages.size(), std::size_t(1));
        QCOMPARE(pages[0]->windowTitle(), QString("Option summary"));
        // No legend under all black; the scale is at least 2.
        const QList<TRectangle*> bars = ObjectsOf<TRectangle>(*pages[0]);
        QCOMPARE(bars.size(), 1);
        // The largest total is 1, but the scale is raised to 2, so a single component fills half
        // the panel, 2.75 cm.
        QVERIFY(Near(bars[0]->H, 5.5 / 2));
        QCOMPARE(bars[0]->Color, QColor(Qt::black));
        QVERIFY(!FindText(*pages[0], "PC"));

        // Without options there are no pages at all, so a caller must check for an empty result
        // before taking the first window.
        TEIA none;
        QCOMPARE(SummaryPageCount(none), 0);
        QVERIFY(MakeSummaryWindows(none, gtColor).empty());
        QCOMPARE(SummaryCaption(1, 1), QString("Option summary"));
    }
};

// Supplies main() with the application object that windows and fonts need. The moc include must
// follow the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestGraphs)
#include "test_graphs.moc"
