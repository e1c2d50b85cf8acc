// The command line: Tunewell's options, files (also those that look like options), and
// Qt's own options, which are passed to the toolkit only when they name no existing file.
// Files must name something on this computer: web addresses and missing paths are refused.
#include "app/CommandLine.h"
#include "app/Version.h"

#include <gtest/gtest.h>

namespace {
using Action = CommandLine::Action;

// One row of the table: the arguments given and the result expected. 'name' becomes part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct Case {
    const char* name;
    QStringList args;  // after the program name
    Action action;
    QStringList files;
    QStringList toolkit;  // after the program name
    // Has a default so that rows which need no further files can leave it out.
    QStringList existing = {};  // files that exist for this case, besides kExisting
};

// Files that exist in the imagined current folder.
const QStringList kExisting = {QStringLiteral("-reverse"), QStringLiteral("-style=motif.mp3"),
                               QStringLiteral("--help"), QStringLiteral("song.mp3"),
                               QStringLiteral("offscreen.mp3")};

// Parses 'args' as if typed after the program name. Existence is answered from the two lists and
// not from the disk, so the results do not depend on the folder the tests run in.
CommandLine parse(const QStringList& args, const QStringList& existing = {})
{
    return ParseCommandLine(QStringList{QStringLiteral("tunewell")} + args, [&existing](const QString& path) {
        return kExisting.contains(path) || existing.contains(path);
    });
}

// GoogleTest finds this through the namespace of Case and prints a failing row by its name instead
// of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, SplitsFilesToolkitOptionsAndActions)
{
    const Case& c = GetParam();
    const CommandLine line = parse(c.args, c.existing);
    // The parser's own text goes with a failure, which shows why a row that should run was
    // refused.
    EXPECT_EQ(line.action, c.action) << line.text.toStdString();
    // For Error rows the files and toolkit columns are therefore not compared, and the empty lists
    // there say nothing about what the parser returns.
    if (c.action == Action::Error)
        return;  // nothing is run
    // Compared for help, version and eject rows too: "a.mp3 -v" must still report a.mp3.
    EXPECT_EQ(line.files, c.files);
    // The program name leads the list, as in an argument vector, even when no toolkit option was
    // given.
    EXPECT_EQ(line.toolkitArgs, QStringList{QStringLiteral("tunewell")} + c.toolkit);
}

// Builds a QStringList from UTF-8 literals, which keeps the rows of the table short.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Some rows hang on what exists. "--help" is in kExisting and so counts as a file, while "-h" is
// not and shows the help. "-platform offscreen" is taken as an option with its value, but
// "-platform offscreen.mp3" is an error because that value names a file. After "--" a name may
// start with a dash, yet it must still exist. The row for another machine lists /abs/c.wav as
// existing, so its refusal has to come from the host and not from a missing path. The function at
// the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    testing::Values(
        Case{"NoArguments", {}, Action::Run, {}, {}},
        Case{"FilesInOrder", L({"b.flac", "dir/a.mp3", "/abs/c.wav"}), Action::Run,
             L({"b.flac", "dir/a.mp3", "/abs/c.wav"}), {}, L({"b.flac", "dir/a.mp3", "/abs/c.wav"})},
        Case{"Help", L({"--help"}), Action::Run, L({"--help"}), {}},  // "--help" is a file here
        Case{"ShortHelp", L({"-h"}), Action::ShowHelp, {}, {}},
        Case{"Version", L({"--version"}), Action::ShowVersion, {}, {}},
        Case{"ShortVersion", L({"a.mp3", "-v"}), Action::ShowVersion, L({"a.mp3"}), {}},
        Case{"DoubleDashEndsOptions", L({"--", "-x.mp3", "--version", "-platform"}), Action::Run,
             L({"-x.mp3", "--version", "-platform"}), {}, L({"-x.mp3", "--version", "-platform"})},
        Case{"LoneDashIsAFile", L({"-"}), Action::Run, L({"-"}), {}, L({"-"})},
        Case{"ExistingFilesAreNeverToolkitOptions", L({"-reverse", "-style=motif.mp3"}), Action::Run,
             L({"-reverse", "-style=motif.mp3"}), {}},
        Case{"ToolkitOptionsThatNameNoFile", L({"-platform", "offscreen", "-style=fusion", "--reverse", "song.mp3"}),
             Action::Run, L({"song.mp3"}), L({"-platform", "offscreen", "-style=fusion", "--reverse"})},
        Case{"ToolkitValueMissingBeforeDoubleDash", L({"-style", "--", "x"}), Action::Error, {}, {}},
        Case{"ToolkitValueThatIsAFile", L({"-platform", "offscreen.mp3"}), Action::Error, {}, {}},
        Case{"ToolkitValueMissing", L({"-display"}), Action::Error, {}, {}},
        Case{"UnknownOption", L({"--frobnicate", "a.mp3"}), Action::Error, {}, {}},
        Case{"UnknownShortOption", L({"-x.mp3"}), Action::Error, {}, {}},
        Case{"Eject", L({"--eject"}), Action::Eject, {}, {}},
        Case{"EjectWithToolkitOptions", L({"--eject", "-platform", "offscreen"}), Action::Eject, {},
             L({"-platform", "offscreen"})},
        Case{"EjectTakesNoFiles", L({"--eject", "a.mp3"}), Action::Error, {}, {}},
        Case{"ToolkitOptionWithEqualsNotTaken", L({"-platform=offscreen"}), Action::Error, {}, {}},
        // Only what is on this computer: an existing path, or a "file:" address of this
        // machine, taken as its path.
        Case{"WebAddress", L({"song.mp3", "https://example.org/song.mp3"}), Action::Error, {}, {}},
        Case{"OtherAddress", L({"smb://nas/music/a.mp3"}), Action::Error, {}, {}},
        Case{"MissingFile", L({"song.mp3", "gone.mp3"}), Action::Error, {}, {}},
        Case{"MissingFileAfterDoubleDash", L({"--", "-gone.mp3"}), Action::Error, {}, {}},
        Case{"MissingFileWithToolkitOption", L({"-platform", "offscreen", "gone.mp3"}), Action::Error, {}, {}},
        Case{"FileAddress", L({"file:///abs/c%20d.wav", "song.mp3"}), Action::Run, L({"/abs/c d.wav", "song.mp3"}),
             {}, L({"/abs/c d.wav"})},
        Case{"FileAddressOfLocalhost", L({"file://localhost/abs/c.wav"}), Action::Run, L({"/abs/c.wav"}), {},
             L({"/abs/c.wav"})},
        Case{"FileAddressOfAnotherMachine", L({"file://elsewhere.example/abs/c.wav"}), Action::Error, {}, {},
             L({"/abs/c.wav"})},
        Case{"FileAddressOfAMissingFile", L({"file:///abs/gone.wav"}), Action::Error, {}, {}},
        Case{"ExistingFileNamedLikeAnAddress", L({"http:x"}), Action::Run, L({"http:x"}), {}, L({"http:x"})},
        Case{"HelpWinsOverAMissingFile", L({"gone.mp3", "-h"}), Action::ShowHelp, L({"gone.mp3"}), {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Looks for two fragments, the option and the command to type for help, so the wording round them
// can change without breaking this test.
TEST(CommandLine, ErrorsNameTheOptionAndPointToHelp)
{
    const CommandLine line = parse(L({"--frobnicate"}));
    // An ASSERT, as the text of any other action would make the checks below meaningless.
    ASSERT_EQ(line.action, Action::Error);
    EXPECT_TRUE(line.text.contains(QStringLiteral("frobnicate"))) << line.text.toStdString();
    EXPECT_TRUE(line.text.contains(QStringLiteral("tunewell --help"))) << line.text.toStdString();
}

// Unlike the test above, this one compares whole messages, down to the final line break, so a
// change of wording in the parser has to be made here as well.
TEST(CommandLine, RefusedFilesAreNamed)
{
    const QString web = QStringLiteral("https://example.org/song.mp3");
    const CommandLine address = parse({web});
    ASSERT_EQ(address.action, Action::Error);
    EXPECT_EQ(address.text, "tunewell: '" + web
                                + "' is not a file on this computer: only local files and folders can be put on the player.\n");
    // song.mp3 exists, so the message must pass over it and name the second file. The space in
    // that name shows that it is quoted whole.
    const CommandLine missing = parse(L({"song.mp3", "no such.mp3"}));
    ASSERT_EQ(missing.action, Action::Error);
    EXPECT_EQ(missing.text, QStringLiteral("tunewell: 'no such.mp3': no such file or folder.\n"));
}

TEST(CommandLine, HelpNamesOptionsAndFiles)
{
    // "-h" and not "--help", which is an existing file in these tests and would be taken as one to
    // run with.
    const CommandLine line = parse(L({"-h"}));
    for (const char* word : {"--help", "--version", "--eject", "files", "--"})
        EXPECT_TRUE(line.text.contains(QLatin1String(word))) << word << "\n" << line.text.toStdString();
}

TEST(CommandLine, VersionLineIsTheProjectVersion)
{
    // "--version" is in neither list of existing files, so it is read as an option.
    // TUNEWELL_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(parse(L({"--version"})).text, QStringLiteral("tunewell " TUNEWELL_VERSION "\n"));
}
}  // namespace
