/*
 * Checks the status panel and the disc that shows how full the player is, in two ways. Shapes and
 * fills are read as single pixels from a grab of the window; texts come from running FormPaint on
 * a recording paint device, which gives their wording, place, font and colour. Both use the form's
 * own canvas, which carries font settings and the areas of cut lines from one paint to the next,
 * so the order of paints matters in some tests. The fixture starts each test with drive E a
 * quarter full. The free functions for numbers, labels and tooltips are also tested directly.
 */
#include "view/StatusPanel.h"

#include "app/VornicForm.h"
#include "player/UiText.h"
#include "support/FakeDriveTable.h"
#include "support/QuietBoxes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <optional>

namespace {
// The position is the top left corner of the text, worked out from the baseline Qt reports, so it
// can be compared with the coordinates the panel draws at.
struct DrawnText {
    QString text;
    QPoint topLeft;
    QColor colour;
    QFont font;
};

// The texts one paint drew, in order.
struct Recording {
    QList<DrawnText> texts;
    // Matches the whole text, so "free." does not find "1 MB free."; with several equal texts the
    // first one drawn wins.
    std::optional<DrawnText> find(const QString& text) const
    {
        for (const DrawnText& t : texts) {
            if (t.text == text)
                return t;
        }
        return std::nullopt;
    }
};

// A paint device that keeps every text drawn on it, with where and how it was drawn.
class TextRecorder : public QPaintDevice {
public:
    using Text = DrawnText;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<Text> texts() const { return m_engine.texts; }

protected:
    // A painter asks these before it draws. Width and height are fixed and the ratio is 1, so
    // recorded positions are plain pixels.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 729;
        case PdmHeight: return 424;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY:
            // Takes the resolution of an ordinary image, so a point size comes to as many pixels
            // here as when painting into a QImage.
            return QImage(1, 1, QImage::Format_RGB32).logicalDpiX();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Drops shapes and pixmaps and keeps text. State changes can be ignored because the pen is
    // read from the painter when a text arrives.
    class Engine : public QPaintEngine {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // Qt passes the baseline, so the ascent is taken off to get the top. The metrics are
            // made for this device, as the ascent in pixels depends on its resolution.
            const QFontMetricsF metrics(item.font(), paintDevice());
            const QPoint at = QPointF(p.x(), p.y() - metrics.ascent()).toPoint();
            // One line in several scripts arrives in pieces, left to right: join them.
            if (!texts.isEmpty() && p.y() == lastBaseline && at.x() > texts.last().topLeft.x()) {
                // A piece counts as a continuation if it has the same baseline and starts further
                // right. The word "free." and the number label over it both start at x 90, so they
                // stay two entries.
                texts.last().text += item.text();
                return;
            }
            lastBaseline = p.y();
            texts.append({item.text(), at, painter()->pen().color(), item.font()});
        }
        Type type() const override { return User; }
        QList<Text> texts;
        qreal lastBaseline = -1;
    };
    // Mutable because paintEngine is const but must hand out an engine that can be written to.
    mutable Engine m_engine;
};

// 64 bits wide, as the 4 GiB used as a total below does not fit in 32.
constexpr qint64 GiB = qint64(1) << 30;
// Maroon is the used share and the pale disc colour the free one; white is what the window shows
// outside disc and panel.
const QColor kMaroon(128, 0, 0);
const QColor kDisc(208, 232, 238);
const QColor kShadow(166, 202, 240);
const QColor kWhite(255, 255, 255);

class StatusPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetUiTextDefaults();
        QuietBoxes(form.boxes());
        form.statusLines().setFirst("Status one");
        form.statusLines().setSecond("Status two");
        form.session().attach('E');
        setSpace(3 * GiB, 4 * GiB);  // a quarter full
    }
    // Leaves the form on Z, a letter these tests never plug in, before it is destroyed.
    void TearDown() override { form.session().attach('Z'); }

    // Plugs E in again with new figures; the next paint reads them from the table, so a test can
    // change the space at any time.
    void setSpace(qint64 freeBytes, qint64 totalBytes)
    {
        drives.plug('E', dir.path(), DriveSpace{freeBytes, totalBytes});
    }
    QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    QImage window() { return form.grab().toImage(); }
    // Paints with the form's own canvas, so fonts, colours and cut lines left by one call are seen
    // by the next. The inner block ends the painter before the recorder is read and destroyed.
    Recording record()
    {
        TextRecorder recorder;
        {
            QPainter painter(&recorder);
            FormPaint(painter, form.canvas(), form.statusLines(), drives, form.session().letter());
        }
        return Recording{recorder.texts()};
    }

    // The order counts: the form is built on the drive table and must be destroyed before it. At
    // construction no drive is plugged in yet.
    QTemporaryDir dir;
    FakeDriveTable drives;
    TVornicForm form{drives};
};

// Points inside the disc, one per quarter (centre 115, 320).
constexpr QPoint kUpperLeft(95, 305), kUpperRight(135, 305), kLowerRight(135, 335), kLowerLeft(95, 335);
}  // namespace

TEST(ParseIntText, FollowsTheIntegerRule)
{
    // Leading blanks are allowed, trailing ones are not. "$", "0x" and "X" start a hexadecimal
    // number, which may use all 32 bits: "$FFFFFFFF" wraps to -1, while decimal 2147483648 is
    // refused as too large. A sign or prefix without digits is no number, and digits of other
    // scripts do not count.
    const std::pair<const char*, std::optional<qint32>> cases[] = {
        {"abc", std::nullopt},  {"", std::nullopt},       {"14 ", std::nullopt},
        {"$10", 16},            {"0x1A", 26},             {"X1a", 26},
        {"-3", -3},             {"+7", 7},                {"  12", 12},
        {"99999999999", std::nullopt},                    {"2147483647", 2147483647},
        {"-2147483648", qint32(-2147483647 - 1)},         {"2147483648", std::nullopt},
        {"$FFFFFFFF", -1},      {"$100000000", std::nullopt},
        {"$", std::nullopt},    {"0x", std::nullopt},     {"-", std::nullopt},
        {"1 2", std::nullopt},  {"12\t", std::nullopt},   {"\xd9\xa3", std::nullopt},  // Arabic 3
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseIntText(QString::fromUtf8(text)), value) << '"' << text << '"';
}

TEST_F(StatusPanelTest, WedgeFollowsTheUsedShare)
{
    struct Case {
        const char* name;
        qint64 freeBytes, totalBytes;
        QColor upperLeft, upperRight, lowerRight, lowerLeft;
    };
    // The used share fills the disc clockwise from the left: upper left, upper right, lower right,
    // lower left. With 3 of 4 GiB free one quarter is maroon. A thousandth free is about 0.006 rad
    // of the circle, under the 0.01 limit, so the disc is drawn full. Totals of zero or -1, and
    // more free than total, give an empty disc.
    const Case cases[] = {
        {"quarter full", 3 * GiB, 4 * GiB, kMaroon, kDisc, kDisc, kDisc},
        {"half full", 2 * GiB, 4 * GiB, kMaroon, kMaroon, kDisc, kDisc},
        {"three quarters", 1 * GiB, 4 * GiB, kMaroon, kMaroon, kMaroon, kDisc},
        {"empty", 4 * GiB, 4 * GiB, kDisc, kDisc, kDisc, kDisc},
        {"full", 0, 4 * GiB, kMaroon, kMaroon, kMaroon, kMaroon},
        {"within 0.01 rad of full", 4 * GiB / 1000, 4 * GiB, kMaroon, kMaroon, kMaroon, kMaroon},
        {"no total", 0, 0, kDisc, kDisc, kDisc, kDisc},
        {"failed query", -1, -1, kDisc, kDisc, kDisc, kDisc},
        {"more free than total", 5 * GiB, 4 * GiB, kDisc, kDisc, kDisc, kDisc},
    };
    for (const Case& c : cases) {
        setSpace(c.freeBytes, c.totalBytes);
        const QImage image = window();
        EXPECT_EQ(pixel(image, kUpperLeft.x(), kUpperLeft.y()), c.upperLeft) << c.name;
        EXPECT_EQ(pixel(image, kUpperRight.x(), kUpperRight.y()), c.upperRight) << c.name;
        EXPECT_EQ(pixel(image, kLowerRight.x(), kLowerRight.y()), c.lowerRight) << c.name;
        EXPECT_EQ(pixel(image, kLowerLeft.x(), kLowerLeft.y()), c.lowerLeft) << c.name;
    }
}

TEST_F(StatusPanelTest, ShadowShowsAsACrescentUnderTheDisc)
{
    const QImage image = window();
    // All three points lie straight below the centre at y 320. The disc still covers 27 pixels
    // down, the shadow shows at 30, and at 33 both have ended.
    EXPECT_EQ(pixel(image, 115, 350), kShadow);
    EXPECT_EQ(pixel(image, 115, 353), kWhite);
    EXPECT_EQ(pixel(image, 115, 347), kDisc);
}

TEST_F(StatusPanelTest, PanelIsFilledWithTheWindowColourInsideItsBox)
{
    QPalette saved = QApplication::palette();
    QPalette tinted = saved;
    // Differs from white, so the panel's fill can be told from the window around it.
    const QColor base(250, 240, 200);
    tinted.setColor(QPalette::Base, base);
    QApplication::setPalette(tinted);
    const QImage image = window();
    // The palette belongs to the whole application, so it is restored as soon as the picture is
    // taken, before any check.
    QApplication::setPalette(saved);

    // The first two points are opposite inner corners of the fill. The white ones lie one pixel
    // outside it on the left, top and bottom.
    EXPECT_EQ(pixel(image, 241, 11), base);
    EXPECT_EQ(pixel(image, 728, 358), base);
    EXPECT_EQ(pixel(image, 500, 200), base);
    EXPECT_EQ(pixel(image, 240, 200), kWhite);
    EXPECT_EQ(pixel(image, 500, 10), kWhite);
    EXPECT_EQ(pixel(image, 500, 359), kWhite);
}

TEST_F(StatusPanelTest, ChartNeedsAPlayerAndALabelOfThreeCharacters)
{
    struct Case {
        char drive;
        const char* label;
        bool chart;
    };
    // Z has a long enough label but no player, "ab" is one character short, and "abc" just reaches
    // the limit.
    const Case cases[] = {{'Z', "free.", false}, {'E', "ab", false}, {'E', "abc", true}};
    for (const Case& c : cases) {
        form.session().attach(c.drive);
        UiText[4] = QString::fromUtf8(c.label);
        const QImage image = window();
        EXPECT_EQ(pixel(image, kUpperLeft.x(), kUpperLeft.y()), c.chart ? kMaroon : kWhite) << c.label;
        const Recording texts = record();
        EXPECT_EQ(texts.find("E:").has_value(), c.chart) << c.label;
        EXPECT_TRUE(texts.find("Status one").has_value()) << "the panel is always drawn";
    }
}

TEST_F(StatusPanelTest, TextsAtTheirPlaces)
{
    // One and a half megabytes, which the label rounds down to "1 MB".
    setSpace(1572864, 4 * GiB);
    const Recording texts = record();
    const std::pair<QString, QPoint> expected[] = {
        {"Status one", {250, 20}},
        {"Status two", {251, 50}},
        {"free.", {90, 357}},
        {"1 MB free.", {90, 357}},
        {"E:", {110, 275}},
    };
    for (const auto& [text, at] : expected) {
        const auto found = texts.find(text);
        ASSERT_TRUE(found.has_value()) << text.toStdString();
        EXPECT_EQ(found->topLeft, at) << text.toStdString();
    }
    // The word goes first, the number label over it.
    QStringList order;
    for (const DrawnText& t : texts.texts)
        order.append(t.text);
    // Both texts were found above, so neither index is -1, which would make this comparison
    // meaningless.
    EXPECT_LT(order.indexOf("free."), order.indexOf("1 MB free."));
}

TEST_F(StatusPanelTest, StatusFontSizesFollowTheIntegerRule)
{
    struct Case {
        const char* size1;
        const char* size2;
        int points1;
        int points2;
    };
    // Text that is no number falls back to 18 points for the first line and 10 for the second: "14
    // " fails on its trailing blank and gives 18, not 14. "$10" is hexadecimal for 16 and "0x0C"
    // for 12.
    const Case cases[] = {
        {"abc", "", 18, 10}, {"$10", "9", 16, 9}, {"14 ", "0x0C", 18, 12}, {"  20", "-3", 20, -3},
    };
    for (const Case& c : cases) {
        UiText[7] = c.size1;
        UiText[8] = c.size2;
        const Recording texts = record();
        const auto one = texts.find("Status one");
        const auto two = texts.find("Status two");
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->font.pointSize(), c.points1) << c.size1;
        // A font set in pixels reports -1 as its point size, so the two kinds need separate
        // checks: -3 means a font 3 pixels high.
        if (c.points2 > 0) {
            EXPECT_EQ(two->font.pointSize(), c.points2) << c.size2;
        } else {
            EXPECT_EQ(two->font.pixelSize(), -c.points2) << c.size2;  // negative: pixels
        }
    }
}

TEST_F(StatusPanelTest, ChartFontColourStaysForTheNextPanel)
{
    QPalette saved = QApplication::palette();
    QPalette tinted = saved;
    // Blue stands apart from the black the chart uses, so each text shows which of the two set its
    // colour.
    tinted.setColor(QPalette::Text, QColor(0, 0, 200));
    QApplication::setPalette(tinted);

    form.session().attach('Z');
    // The order of these paints is the test. The status lines are drawn before the chart, so they
    // are still blue in the paint that includes it; the chart then leaves black on the canvas, and
    // the next paint without a chart starts with that.
    EXPECT_EQ(record().find("Status one")->colour, QColor(0, 0, 200));
    form.session().attach('E');
    const Recording withChart = record();
    EXPECT_EQ(withChart.find("Status one")->colour, QColor(0, 0, 200));
    EXPECT_EQ(withChart.find("E:")->colour, QColor(Qt::black));
    form.session().attach('Z');
    EXPECT_EQ(record().find("Status one")->colour, QColor(Qt::black));

    QApplication::setPalette(saved);
}

TEST_F(StatusPanelTest, FontNamesTheMachineLacksFallBackToSansSerif)
{
    // At 38 characters it also exceeds the 31 that the canvas keeps of a font name.
    UiText[6] = "No Such Face Anywhere 0123456789abcdef";
    form.session().attach('Z');  // the chart would set its own font name
    const Recording texts = record();
    QFont sans(QStringLiteral("sans-serif"));
    sans.setStyleHint(QFont::SansSerif);
    // "sans-serif" is a generic name; QFontInfo tells which installed family it stands for on this
    // machine.
    EXPECT_EQ(texts.find("Status one")->font.families().value(0), QFontInfo(sans).family());
    EXPECT_EQ(form.canvas().fontName, UiText[6].left(31));

    // An empty name keeps the face the canvas had.
    UiText[6].clear();
    EXPECT_EQ(record().find("Status one")->font.families().value(0), QFontInfo(sans).family());
}

// The built-in status font "Tahoma", missing here, is drawn with the face of the same
// width the labels use, so the default second line fits the panel; a line that still
// does not fit ends in an ellipsis at the panel's edge, never mid-letter.
TEST_F(StatusPanelTest, StatusLinesFitThePanelOrEndInAnEllipsis)
{
    // The expected face and widths depend on the installed fonts, so the test is skipped where
    // they differ.
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")) || !QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "needs Liberation Sans and no Tahoma";
    ResetUiTextDefaults();
    form.session().attach('Z');
    form.statusLines().setFirst(UiText[2]);
    form.statusLines().setSecond(UiText[3]);
    Recording texts = record();
    // ASSERT, because the result is dereferenced on the next line.
    ASSERT_TRUE(texts.find(form.statusLines().second()).has_value()) << "the default line is drawn whole";
    const DrawnText second = *texts.find(form.statusLines().second());
    EXPECT_EQ(second.font.families().value(0), QStringLiteral("Liberation Sans"));
    const int right = 730 - 1;  // the panel's fill ends before this column
    EXPECT_LE(second.topLeft.x() + QFontMetrics(second.font).horizontalAdvance(second.text), right);

    // Twice the default text is sure to be cut if it is wider than the panel; the part before the
    // ellipsis must still be the true start of the line.
    form.statusLines().setSecond(UiText[3] + UiText[3]);
    texts = record();
    ASSERT_GE(texts.texts.size(), 2);
    // The second text drawn is the second status line, as the first line is drawn before it and
    // there is no chart on Z.
    const DrawnText cut = texts.texts[1];
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026))) << cut.text.toStdString();
    EXPECT_TRUE(form.statusLines().second().startsWith(cut.text.chopped(1)));
    EXPECT_LE(cut.topLeft.x() + QFontMetrics(cut.font).horizontalAdvance(cut.text), right);

    // A status text of 16 MiB characters: stored whole, drawn from its start.
    form.statusLines().setFirst(QString(16 * 1024 * 1024, QLatin1Char('w')));
    texts = record();
    EXPECT_EQ(form.statusLines().first().size(), 16 * 1024 * 1024);
    ASSERT_FALSE(texts.texts.isEmpty());
    // The drawn text is limited to MaxDisplayText characters, ellipsis included, however long the
    // stored line is.
    EXPECT_LE(texts.texts[0].text.size(), MaxDisplayText);
    EXPECT_TRUE(texts.texts[0].text.endsWith(QChar(0x2026)));
}

TEST_F(StatusPanelTest, StatusLinesKeepEveryCharacter)
{
    // Two scripts in one line may be drawn in several pieces; the recorder joins them, so the
    // whole line can be looked up.
    form.statusLines().setFirst(QString::fromUtf8("Ünïcødé Привет"));
    UiText[4] = QString::fromUtf8("свободно");
    // One byte over 5 MB, which must not round up; the word after the number comes from UiText[4].
    setSpace(5 * 1048576 + 1, 4 * GiB);
    const Recording texts = record();
    EXPECT_TRUE(texts.find(form.statusLines().first()).has_value());
    EXPECT_TRUE(texts.find(QString::fromUtf8("5 MB свободно")).has_value());
}

TEST_F(StatusPanelTest, ChartToolTipNamesTheDevice)
{
    drives.plug('E', dir.path(), DriveSpace{1, 2}, "PLAYER");
    EXPECT_EQ(DriveToolTip(drives, 'E'), "E: PLAYER, " + dir.path());
    // F is not plugged in, and a drive that is not there has an empty tooltip.
    EXPECT_TRUE(DriveToolTip(drives, 'F').isEmpty());

    form.show();
    InstallChartToolTip(&form, form.session());
    InstallChartToolTip(&form, form.session());  // once is enough
    // The centre of the disc. Sending the event directly runs the handlers at once, without
    // waiting for a real mouse to rest there.
    QHelpEvent over(QEvent::ToolTip, QPoint(115, 320), form.mapToGlobal(QPoint(115, 320)));
    EXPECT_TRUE(QApplication::sendEvent(&form, &over));
    EXPECT_TRUE(over.isAccepted());
    QTextDocument shown;  // a tooltip is read as markup: the volume is in it as plain text
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), DriveToolTip(drives, 'E'));
    QToolTip::hideText();
}

// The chart's free space in the language shown: grouped digits, and kilobytes below one
// megabyte, so a nearly full player does not read "0 MB free".
TEST(FreeSpaceLabel, NumbersInTheLanguageShownAndKilobytesBelowAMegabyte)
{
    struct Case {
        QLocale locale;
        qint64 freeBytes;
        const char* label;
    };
    // The unit changes at 1,048,576 bytes: one byte less is 1,023 KB, rounded down. 1000 * 1024 is
    // still below it, so it reads as a grouped 1000 KB. A failed query of -1 stays in megabytes as
    // "0 MB", while a real zero reads "0 KB". The last 5 bytes of the 78,909 MB case are dropped.
    const Case cases[] = {
        {QLocale(QLocale::English), 300 * 1024, "300 KB free."},
        {QLocale(QLocale::English), 1048575, "1,023 KB free."},
        {QLocale(QLocale::English), 0, "0 KB free."},
        {QLocale(QLocale::English), 1572864, "1 MB free."},
        {QLocale(QLocale::English), -1, "0 MB free."},  // the query failed
        {QLocale(QLocale::English), 78909LL * 1048576 + 5, "78,909 MB free."},
        {QLocale(QLocale::German), 78909LL * 1048576, "78.909 MB free."},
        {QLocale(QLocale::French), 78909LL * 1048576, "78\u202f909 MB free."},
        {QLocale(QLocale::French), 1000 * 1024, "1\u202f000 KB free."},
    };
    // Holds the default locale from before the loop, which changes it for the whole process with
    // each case.
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(FreeSpaceLabel(c.freeBytes, QStringLiteral("free.")), QString::fromUtf8(c.label)) << c.freeBytes;
    }
    QLocale::setDefault(saved);
}

TEST_F(StatusPanelTest, ChartLabelsAPlayerWithLessThanAMegabyteLeftInKilobytes)
{
    UiText[4] = QStringLiteral("free.");
    // The same figure as in the label test above, here taken through the drive table and a whole
    // paint.
    setSpace(300 * 1024, 4 * GiB);
    EXPECT_TRUE(record().find(QStringLiteral("300 KB free.")).has_value());
}

// A status line the panel cuts short shows whole as a tooltip over it; one shown whole
// has none.
TEST_F(StatusPanelTest, ACutStatusLineShowsWholeAsATooltip)
{
    // The 300 wide letters make the line too long for the panel, and the tags show whether the
    // tooltip takes a name for markup.
    const QString whole = QStringLiteral("Adding ") + QString(300, QLatin1Char('w')) + QStringLiteral(" <b>end</b>.mp3");
    form.statusLines().set(whole, QStringLiteral("Short"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    record();  // the paint that cuts it
    InstallStatusToolTip(&form, form.statusLines(), form.canvas());
    // Each paint records the area of a line it cut; a line drawn whole has an empty area, so no
    // tooltip can be hit there.
    ASSERT_FALSE(form.canvas().cutLines[0].isEmpty());
    EXPECT_TRUE(form.canvas().cutLines[1].isEmpty());
    const QPoint overFirst = form.canvas().cutLines[0].center();
    QHelpEvent over(QEvent::ToolTip, overFirst, form.mapToGlobal(overFirst));
    QApplication::sendEvent(&form, &over);
    EXPECT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), whole) << "whole, and as plain text";
    QToolTip::hideText();
    // A tooltip hides with a short delay. Without the wait the check for the second line could
    // still see this one.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));

    // Inside the second line, whose text starts at (251, 50).
    const QPoint overSecond(260, 55);
    QHelpEvent notCut(QEvent::ToolTip, overSecond, form.mapToGlobal(overSecond));
    QApplication::sendEvent(&form, &notCut);
    EXPECT_FALSE(QToolTip::isVisible());
    QToolTip::hideText();
}
