// The command line: Tunewell's options, files (also those that look like options), and
// Qt's own options, which are passed to the toolkit only when they name no existing file.
#include "app/CommandLine.h"
#include "app/Version.h"

#include <gtest/gtest.h>

namespace {
using Action = CommandLine::Action;

struct Case {
    const char* name;
    QStringList args;  // after the program name
    Action action;
    QStringList files;
    QStringList toolkit;  // after the program name
};

// Files that exist in the imagined current folder.
const QStringList kExisting = {QStringLiteral("-reverse"), QStringLiteral("-style=motif.mp3"),
                               QStringLiteral("--help"), QStringLiteral("song.mp3"),
                               QStringLiteral("offscreen.mp3")};

CommandLine parse(const QStringList& args)
{
    return ParseCommandLine(QStringList{QStringLiteral("tunewell")} + args,
                            [](const QString& path) { return kExisting.contains(path); });
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, SplitsFilesToolkitOptionsAndActions)
{
    const Case& c = GetParam();
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << line.text.toStdString();
    if (c.action == Action::Error)
        return;  // nothing is run
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.toolkitArgs, QStringList{QStringLiteral("tunewell")} + c.toolkit);
}

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    testing::Values(
        Case{"NoArguments", {}, Action::Run, {}, {}},
        Case{"FilesInOrder", L({"b.flac", "dir/a.mp3", "/abs/c.wav"}), Action::Run,
             L({"b.flac", "dir/a.mp3", "/abs/c.wav"}), {}},
        Case{"Help", L({"--help"}), Action::Run, L({"--help"}), {}},  // "--help" is a file here
        Case{"ShortHelp", L({"-h"}), Action::ShowHelp, {}, {}},
        Case{"Version", L({"--version"}), Action::ShowVersion, {}, {}},
        Case{"ShortVersion", L({"a.mp3", "-v"}), Action::ShowVersion, L({"a.mp3"}), {}},
        Case{"DoubleDashEndsOptions", L({"--", "-x.mp3", "--version", "-platform"}), Action::Run,
             L({"-x.mp3", "--version", "-platform"}), {}},
        Case{"LoneDashIsAFile", L({"-"}), Action::Run, L({"-"}), {}},
        Case{"ExistingFilesAreNeverToolkitOptions", L({"-reverse", "-style=motif.mp3"}), Action::Run,
             L({"-reverse", "-style=motif.mp3"}), {}},
        Case{"ToolkitOptionsThatNameNoFile", L({"-platform", "offscreen", "-style=fusion", "--reverse", "a.ogg"}),
             Action::Run, L({"a.ogg"}), L({"-platform", "offscreen", "-style=fusion", "--reverse"})},
        Case{"ToolkitValueMissingBeforeDoubleDash", L({"-style", "--", "x"}), Action::Error, {}, {}},
        Case{"ToolkitValueThatIsAFile", L({"-platform", "offscreen.mp3"}), Action::Error, {}, {}},
        Case{"ToolkitValueMissing", L({"-display"}), Action::Error, {}, {}},
        Case{"UnknownOption", L({"--frobnicate", "a.mp3"}), Action::Error, {}, {}},
        Case{"UnknownShortOption", L({"-x.mp3"}), Action::Error, {}, {}},
        Case{"Eject", L({"--eject"}), Action::Eject, {}, {}},
        Case{"EjectWithToolkitOptions", L({"--eject", "-platform", "offscreen"}), Action::Eject, {},
             L({"-platform", "offscreen"})},
        Case{"EjectTakesNoFiles", L({"--eject", "a.mp3"}), Action::Error, {}, {}},
        Case{"ToolkitOptionWithEqualsNotTaken", L({"-platform=offscreen"}), Action::Error, {}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CommandLine, ErrorsNameTheOptionAndPointToHelp)
{
    const CommandLine line = parse(L({"--frobnicate"}));
    ASSERT_EQ(line.action, Action::Error);
    EXPECT_TRUE(line.text.contains(QStringLiteral("frobnicate"))) << line.text.toStdString();
    EXPECT_TRUE(line.text.contains(QStringLiteral("tunewell --help"))) << line.text.toStdString();
}

TEST(CommandLine, HelpNamesOptionsAndFiles)
{
    const CommandLine line = parse(L({"-h"}));
    for (const char* word : {"--help", "--version", "--eject", "files", "--"})
        EXPECT_TRUE(line.text.contains(QLatin1String(word))) << word << "\n" << line.text.toStdString();
}

TEST(CommandLine, VersionLineIsTheProjectVersion)
{
    EXPECT_EQ(parse(L({"--version"})).text, QStringLiteral("tunewell " TUNEWELL_VERSION "\n"));
}
}  // namespace
