/*
 * Checks what happens when the Vorbis encoder pack is installed, missing with an installer at
 * hand, or missing without one. EnsureVorbisEncoder probes a scripted runtime for the classes,
 * looks for an installer from the current folder on and passes it to a launch handler, which here
 * only records the call. The current folder is therefore an input of the check, and the fixture
 * moves into a temporary folder for each test and back afterwards. Only the last test starts a
 * real program, a small shell script run through LaunchFile.
 */
#include "app/MessageBox.h"
#include "app/VornicForm.h"
#include "media/EncoderCheck.h"
#include "platform/SystemDriveTable.h"
#include "player/UiText.h"
#include "support/LogCapture.h"
#include "support/ScriptedGraph.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace media;

namespace {

struct Launch {
    QString program;
    QStringList arguments;
    QString directory;
};

class EncoderCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The UI texts are shared by the whole process, so the defaults are restored before a
        // message is compared with one of them.
        ResetUiTextDefaults();
        m_oldCwd = QDir::currentPath();
        QDir::setCurrent(folder.path());
        form.boxes().setHandler([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        // The working directory belongs to the process: it has to leave the temporary folder
        // before that member is destroyed and the folder deleted.
        QDir::setCurrent(m_oldCwd);
    }
    // Records what would be started, and starts nothing.
    LaunchHandler launcher()
    {
        // True reports a launch that worked. The handler holds this, so it must not be called
        // after the fixture is gone.
        return [this](const QString& program, const QStringList& arguments, const QString& directory) {
            launches.push_back({program, arguments, directory});
            return true;
        };
    }
    void touch(const QString& name)
    {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    SystemDriveTable drives;
    TVornicForm form{drives};
    scripted::ScriptedRuntime runtime;
    QTemporaryDir folder;
    QStringList messages;
    std::vector<Launch> launches;

private:
    QString m_oldCwd;
};

TEST_F(EncoderCheckTest, InstalledPackDoesNothingAndReleasesItsProbes)
{
    LogCapture log{form.log()};
    // An installer lies ready, so the absence of a launch is due to the probes and not to a file
    // that was not found.
    touch("oggcodecs.exe");
    EXPECT_EQ(EnsureVorbisEncoder(runtime, launcher()), EncoderState::Available);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    // On an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(runtime.created.empty());
    for (const auto& probe : runtime.created)
        EXPECT_TRUE(probe.expired());
}

TEST_F(EncoderCheckTest, MissingPackStartsTheFirstInstallerFoundOrTellsTheUser)
{
    struct Case {
        const char* what;
        const ClassId* missing;
        std::vector<const char*> files;
        std::vector<const char*> folders;
        QString launched;  // empty: no launch, a message instead
    };
    // Either class missing is enough to start the installer. In the fourth case a folder bears the
    // installer's name, so the search passes over it and takes the file in programs.
    const Case cases[] = {
        {"installer here", &CLSID_OggMux, {"oggcodecs.exe"}, {}, "oggcodecs.exe"},
        {"encoder missing too counts", &CLSID_VorbisEncoder, {"oggcodecs.exe"}, {}, "oggcodecs.exe"},
        {"both present: only the first", &CLSID_OggMux, {"oggcodecs.exe", "programs/oggcodecs.exe"}, {"programs"},
         "oggcodecs.exe"},
        {"a folder is no installer", &CLSID_OggMux, {"programs/oggcodecs.exe"}, {"oggcodecs.exe", "programs"},
         "programs/oggcodecs.exe"},
        {"no installer", &CLSID_OggMux, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir here;
        // Each case searches a folder of its own, so no installer from the case before can be
        // found.
        QDir::setCurrent(here.path());
        // Folders come before files: programs/oggcodecs.exe cannot be created until programs
        // exists.
        for (const char* d : c.folders)
            QDir(here.path()).mkpath(d);
        for (const char* f : c.files) {
            QFile file(here.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        scripted::ScriptedRuntime scoped;
        scoped.unregister(*c.missing);
        launches.clear();
        messages.clear();

        const EncoderState state = EnsureVorbisEncoder(scoped, launcher());

        EXPECT_TRUE(messages.isEmpty()) << "the check tells nothing itself";
        if (c.launched.isEmpty()) {
            EXPECT_TRUE(launches.empty());
            EXPECT_EQ(state, EncoderState::Missing);
        } else {
            EXPECT_EQ(state, EncoderState::InstallerStarted);
            ASSERT_EQ(launches.size(), 1u);
            // The launch gets the full path, although the search works from the current folder.
            EXPECT_EQ(launches[0].program, here.filePath(c.launched));
            EXPECT_EQ(launches[0].arguments, QStringList{"/S"});
        }
    }
}

// The window tells a missing pack with no installer to start when it is shown.
TEST_F(EncoderCheckTest, TheWindowTellsAMissingPackWhenShown)
{
    scripted::ScriptedRuntime scoped;
    scoped.unregister(CLSID_OggMux);
    // The window's check uses the runtime of its job factory, so replacing the factory makes it
    // see the missing class.
    form.Run().setJobFactory(std::make_unique<MediaJobFactory>(form.log(), scoped));
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList{UiText[1]});
    EXPECT_TRUE(launches.empty());
}

TEST_F(EncoderCheckTest, LaunchPassesTheParameterAsOneArgumentWithoutAShell)
{
    const QString script = folder.filePath("installer with space.sh");
    const QString result = folder.filePath("args.txt");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its argument count and first argument to args.tmp and then renames it,
        // so the loop below cannot find args.txt half written.
        f.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > args.tmp && mv args.tmp args.txt\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A shell would split this at the blanks and the semicolon, run $(id) and drop the quotes; the
    // script must receive it unchanged, as one argument.
    const QString parameter = QStringLiteral("/S; touch pwned $(id) \"x\"");

    ASSERT_TRUE(LaunchFile(script, parameter, folder.path()));

    // The script runs beside the test, so its result is awaited for up to ten seconds; if it never
    // comes, opening the file fails the test.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(result) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(result);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "1|" + parameter);
    // This file would exist if the text after the semicolon had been run as a command.
    EXPECT_FALSE(QFile::exists(folder.filePath("pwned")));
}

}  // namespace
