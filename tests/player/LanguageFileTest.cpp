// LoadLanguageStrings on real files written by the tests.
#include "player/LanguageFile.h"

#include "core/DebugLog.h"
#include "app/VornicForm.h"
#include "support/WindowControls.h"
#include "player/UiText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <memory>

namespace {

// Both lines are compared in full, with the path or the language name appended, so a change of
// wording in the loader's log must be made here too.
const QString TryLine = QStringLiteral("Trying to load UTF-8 international strings from ");
const QString ClaimLine = QStringLiteral("The file claims to be in language: ");

using Texts = std::array<QString, UiTextCount>;

// Copies the global UiText table, so that a test can hold a snapshot from before a load and
// compare all slots with one EXPECT_EQ.
Texts currentTexts()
{
    Texts t;
    for (int i = 0; i < UiTextCount; ++i)
        t[size_t(i)] = UiText[i];
    return t;
}

// "T0" .. "T19", the texts of a complete file.
Texts numberedTexts()
{
    Texts t;
    for (int i = 0; i < UiTextCount; ++i)
        t[size_t(i)] = QStringLiteral("T%1").arg(i);
    return t;
}

// A language file: line 1, the name, then one line per text, joined by 'eol'.
std::string languageFile(const std::string& name, const std::vector<std::string>& texts,
                         const std::string& eol = "\n")
{
    std::string out = "Tunewell language file" + eol + name + eol;
    for (const std::string& t : texts)
        out += t + eol;
    return out;
}

// A smaller 'count' gives a file that ends early; the slots it leaves out have no line at all.
std::vector<std::string> numberedLines(int count = UiTextCount)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("T" + std::to_string(i));
    return lines;
}

// The entries are links, and those to pipes or sockets have no file behind them, so QDir::System
// is needed to list them. The number means something only as a difference between two calls in the
// same test.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

class LanguageFileTest : public testing::Test {
protected:
    // GoogleTest runs this before each test, and the table tests call it again for each case:
    // UiText is global and debugLog keeps growing, so without it a case would see the texts and
    // log lines of the one before. The folder stays the same throughout.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetUiTextDefaults();
        debugLog.clear();
    }
    // Truncation lets each case reuse one file name. The file is closed when 'f' goes out of
    // scope, so its bytes are written out before the loader opens the path.
    QString write(const QString& name, const std::string& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    QStringList log() const { return debugLog.lines(); }

    DebugLog debugLog;
    QTemporaryDir dir;
};

// One file and what a successful load makes of it; 'texts' covers every slot, so a case also shows
// that its neighbours were left alone.
struct LoadCase {
    const char* name;
    std::string bytes;
    QString language;  // as logged
    Texts texts;
};

TEST_F(LanguageFileTest, LoadsEveryKindOfFile)
{
    // Takes the texts by value and hands back the changed copy, so each case starts from a full
    // set of its own.
    auto with = [](Texts t, int slot, const QString& text) { t[size_t(slot)] = text; return t; };
    // Puts one odd line among good ones; a fault that spread to other slots would show in the
    // comparison.
    auto linesWith = [](int slot, const std::string& line) {
        std::vector<std::string> l = numberedLines();
        l[size_t(slot)] = line;
        return l;
    };
    // Twelve lines are the heading, the name and ten texts, so slots 10 to 19 have no line. After
    // a load that reaches the end of the file they are empty, not left at their defaults.
    Texts twelve = numberedTexts();
    for (int i = 10; i < UiTextCount; ++i)
        twelve[size_t(i)].clear();
    std::string thousand;
    // The length goes up in steps of 8 and meets 1000 exactly, so the resize cuts no character in
    // half. The stored text is then 125 * 5 = 625 characters.
    while (thousand.size() < 1000)
        thousand += "\xC3\xA9" "abc\xE2\x82\xAC";  // 8 bytes, 5 characters
    thousand.resize(1000);                          // 125 whole groups
    const QString thousandText = QStringLiteral("éabc€").repeated(125);

    // Each of these loads succeeds, even the zero-length file, which logs an empty language and
    // empties every slot. A literal is split after a hex escape, as in "\xE7" "ais", because the
    // escape would otherwise take the following hex digits as its own.
    const std::vector<LoadCase> cases = {
        {"zero-length file", "", QString(), Texts{}},
        {"complete file, lines past 22 ignored",
         languageFile("English", numberedLines()) + "extra line\nmore\n", "English", numberedTexts()},
        {"twelve lines", languageFile("English", numberedLines(10)), "English", twelve},
        {"CR LF line ends", languageFile("English", numberedLines(), "\r\n"), "English", numberedTexts()},
        {"no break after the last line",
         [] { std::string s = languageFile("English", numberedLines()); s.pop_back(); return s; }(),
         "English", numberedTexts()},
        {"lone CR disappears", languageFile("English", linesWith(3, "Ab\rc")), "English",
         with(numberedTexts(), 3, "Abc")},
        {"BOM at the start changes nothing", "\xEF\xBB\xBF" + languageFile("English", numberedLines()),
         "English", numberedTexts()},
        {"BOM at line 3 stays", languageFile("English", linesWith(0, "\xEF\xBB\xBFT0")), "English",
         with(numberedTexts(), 0, QStringLiteral("\uFEFFT0"))},
        {"character beyond U+FFFF empties its slot",
         languageFile("English", linesWith(4, "Smile \xF0\x9F\x98\x80")), "English",
         with(numberedTexts(), 4, QString())},
        {"invalid UTF-8 empties its slot only", languageFile("English", linesWith(5, "caf\xE9")),
         "English", with(numberedTexts(), 5, QString())},
        {"1000-byte line stored whole", languageFile("English", linesWith(6, thousand)), "English",
         with(numberedTexts(), 6, thousandText)},
        {"byte 26 ends the text", languageFile("English", linesWith(7, "14\x1A junk\r")), "English",
         with(numberedTexts(), 7, "14")},
        {"UTF-8 texts", languageFile("Deutsch", linesWith(10, "Dateigr\xC3\xB6\xC3\x9F" "e")),
         "Deutsch", with(numberedTexts(), 10, QStringLiteral("Dateigröße"))},
        {"name not in UTF-8 shows as Latin-1", languageFile("Fran\xE7" "ais", numberedLines()),
         QStringLiteral("Français"), numberedTexts()},
        {"name in UTF-8", languageFile("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", numberedLines()),
         QStringLiteral("日本語"), numberedTexts()},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString path = write(QStringLiteral("convert.dat"), c.bytes);
        // Counted after write() has closed its file, so a higher number after the load can only
        // come from the load.
        const int fds = openDescriptors();
        EXPECT_TRUE(LoadLanguageStrings(path, debugLog));
        EXPECT_EQ(currentTexts(), c.texts);
        // The whole log is compared, so the order of the two lines counts and an extra line fails
        // the case.
        EXPECT_EQ(log(), QStringList({TryLine + path, ClaimLine + c.language}));
        EXPECT_EQ(openDescriptors(), fds) << "file closed";
    }
}

// A missing name, an existing folder and an empty path are turned away before the first log line,
// which sets them apart from a file that is present but cannot be read.
TEST_F(LanguageFileTest, AbsentFileOrFolderIsNotTried)
{
    const Texts before = currentTexts();
    for (const QString& path : {dir.filePath(QStringLiteral("missing.dat")), dir.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(LoadLanguageStrings(path, debugLog));
        EXPECT_EQ(currentTexts(), before);
        EXPECT_TRUE(log().isEmpty());
    }
}

TEST_F(LanguageFileTest, FileThatCannotBeReadFailsAfterFirstLineWithoutBlocking)
{
    // A named pipe is present but no language file; opening it must not wait for a writer.
    const QString path = dir.filePath(QStringLiteral("convert.dat"));
    // With no writer on the pipe, a plain blocking open for reading would not return. The pipe
    // does exist, so the attempt is logged before the load fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const Texts before = currentTexts();
    const int fds = openDescriptors();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(LoadLanguageStrings(path, debugLog));
    EXPECT_LT(clock.elapsed(), 5000);
    // A load that fails before reading anything must not clear the slots, so the defaults are
    // still there.
    EXPECT_EQ(currentTexts(), before);
    EXPECT_EQ(log(), QStringList({TryLine + path}));
    EXPECT_EQ(openDescriptors(), fds);
}

// Serves a file's bytes up to a fault, and records that it was released.
class FaultySource : public textfile::ByteSource {
public:
    // m_inner is built from m_data, not from the moved-from parameter, so m_data has to be
    // declared first: members are initialised in the order of declaration. The 5 is the read size,
    // which makes a load take several reads before it meets the fault.
    FaultySource(std::string data, std::size_t failAt, bool* released)
        : m_data(std::move(data)), m_inner(m_data, 5, failAt), m_released(released) {}
    // The flag belongs to the test and has to outlive the source.
    ~FaultySource() override { *m_released = true; }
    std::ptrdiff_t read(unsigned char* b, std::size_t n) override { return m_inner.read(b, n); }
private:
    std::string m_data;
    textfile::MemoryByteSource m_inner;
    bool* m_released;
};

TEST_F(LanguageFileTest, ReadFailingPartWayKeepsWhatWasStored)
{
    const std::string bytes = languageFile("English", numberedLines());
    // One past a line break is the first byte of the next line.
    const std::size_t line2 = bytes.find('\n') + 1;
    const std::size_t line3 = bytes.find('\n', line2) + 1;
    // The break is part of the search so that the match is a whole line end; "T14" does not
    // contain "T4".
    const std::size_t slot4 = bytes.find("T4\n");
    struct FailCase {
        const char* name;
        std::size_t failAt;
        int storedSlots;
        bool nameLogged;
    } cases[] = {
        {"in line 1", 3, 0, false},
        {"in line 2", line2 + 2, 0, false},
        {"at the start of line 3", line3, 0, true},
        {"inside the text of slot 4", slot4 + 1, 4, true},
        {"in the last line's break", bytes.size() - 1, 19, true},
    };
    const QString path = write(QStringLiteral("convert.dat"), bytes);  // present on disk
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Slots not reached keep their defaults here, whereas a file that merely ends early has
        // its remaining slots emptied.
        Texts expected = currentTexts();
        for (int i = 0; i < c.storedSlots; ++i)
            expected[size_t(i)] = QStringLiteral("T%1").arg(i);
        // Declared inside the loop, so each case proves anew that its own source was destroyed by
        // the time the loader returned.
        bool released = false;
        EXPECT_FALSE(LoadLanguageStrings(path, debugLog, [&](const QString&) {
            return std::make_unique<FaultySource>(bytes, c.failAt, &released);
        }));
        EXPECT_TRUE(released);
        EXPECT_EQ(currentTexts(), expected);
        QStringList lines{TryLine + path};
        if (c.nameLogged)
            lines << ClaimLine + QStringLiteral("English");
        EXPECT_EQ(log(), lines);
    }
}

// The factory throws instead of giving a source, and the loader has to turn that into a plain
// false. The file is there so that the path is not refused as absent.
TEST_F(LanguageFileTest, NoExceptionLeavesTheLoader)
{
    const QString path = write(QStringLiteral("convert.dat"), "x\n");
    EXPECT_FALSE(LoadLanguageStrings(path, debugLog, [](const QString&) -> std::unique_ptr<textfile::ByteSource> {
        throw std::bad_alloc();
    }));
}

} // namespace
