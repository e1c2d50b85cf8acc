// Tunewell entry point: command-line handling, single-instance hand-off, then the GUI.
#include "app/CommandLine.h"
#include "app/ExitDeadline.h"
#include "core/DebugLog.h"
#include "app/PlayerRemoval.h"
#include "app/SingleInstance.h"
#include "platform/NativePath.h"
#include "platform/SystemDriveTable.h"
#include "app/TunewellApplication.h"
#include "app/Translations.h"
#include "player/LanguageChoice.h"
#include "app/Version.h"
#include "app/VornicForm.h"
#include "transfer/TransferRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <cstdio>
#include <cstdlib>

namespace {
void noDisplay()
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QByteArray why;
    if (x11.isEmpty() && wayland.isEmpty())
        why = "DISPLAY and WAYLAND_DISPLAY are not set";
    else if (!x11.isEmpty())
        why = "nothing could be opened at DISPLAY=" + x11;
    else
        why = "nothing could be opened at WAYLAND_DISPLAY=" + wayland;
    std::fprintf(stderr,
                 "Tunewell needs a graphical desktop, but no display was found (%s).\n"
                 "Start it from a desktop session, or under Xvfb: xvfb-run tunewell\n",
                 why.constData());
}

// While the application object is made, Qt's messages are held back: if it cannot reach
// any display it ends the process through a fatal message, and the user is told what is
// missing instead (exit code 1, as with no display set at all). Otherwise they are shown.
QStringList g_heldMessages;
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        noDisplay();
        std::fflush(stdout);
        std::_Exit(1);
    }
    g_heldMessages.append(qFormatLogMessage(type, context, message));
}
// The working folder with its bytes kept, for making relative file arguments absolute.
QString currentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    return PathFromNative(QByteArray(buffer.data()));
}

// "tunewell --eject": the running instance removes the player and answers; no display
// is needed here.
int ejectPlayer(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Translations translations;
    translations.setLanguage(l10n::DesktopLanguage());
    // Each instance is keyed by its display. Without one (a terminal over ssh, a script,
    // a service) the user's instance is found on whatever display it runs.
    QString key = SingleInstance::DefaultKey();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const QStringList running = SingleInstance::RunningKeys();
        if (running.size() > 1) {
            QStringList displays;
            for (const QString& one : running)
                displays.append(SingleInstance::DisplayOfKey(one));
            std::fprintf(stderr, "%s\n", EjectManyDisplaysText(displays).toLocal8Bit().constData());
            return 1;
        }
        if (running.size() == 1)
            key = running.first();
    }
    SingleInstance instance(key);
    handover::EjectResult result = handover::EjectResult::Refused;
    QString text;
    switch (instance.Eject(result, text)) {
    case SingleInstance::EjectOutcome::NotRunning:
        std::fprintf(stderr, "%s\n", EjectNotRunningText().toLocal8Bit().constData());
        return 1;
    case SingleInstance::EjectOutcome::Failed:
        std::fprintf(stderr, "%s\n", EjectEndedText().toLocal8Bit().constData());
        return 1;
    case SingleInstance::EjectOutcome::Answered:
        break;
    }
    if (result == handover::EjectResult::Refused) {
        std::fprintf(stderr, "Tunewell: %s\n", text.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(PathFromNative(argv[i]));  // lossless even for non-UTF-8 names
    const auto exists = [](const QString& path) {
        struct stat st {};
        return ::stat(NativePath(path).constData(), &st) == 0;
    };
    const CommandLine commandLine = ParseCommandLine(args, exists);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
    case CommandLine::Action::Error: {
        // Read again with the desktop's translation installed, which needs an application
        // (named "tunewell", the name the usage line shows).
        int textArgc = 1;
        char textName[] = "tunewell";
        char* textArgv[] = {textName, nullptr};
        QCoreApplication textApp(textArgc, textArgv);
        Translations translations;
        translations.setLanguage(l10n::DesktopLanguage());
        const CommandLine translated = ParseCommandLine(args, exists);
        const bool error = translated.action == CommandLine::Action::Error;
        std::fputs(translated.text.toLocal8Bit().constData(), error ? stderr : stdout);
        return error ? 2 : 0;
    }
    case CommandLine::Action::Eject:
        return ejectPlayer(argc, argv);
    case CommandLine::Action::Run:
        break;
    }

    // Hand Qt just the options meant for it, so a file argument is never taken as a Qt flag.
    std::vector<QByteArray> toolkitBytes;
    for (const QString& arg : commandLine.toolkitArgs)
        toolkitBytes.push_back(NativePath(arg));
    std::vector<char*> toolkitArgv;
    for (QByteArray& bytes : toolkitBytes)
        toolkitArgv.push_back(bytes.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkitBytes.size());

    // Declared before everything the clean-up below destroys, so that it outlives them.
    ExitDeadline deadline;
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessageHandler);
    TunewellApplication app(toolkitArgc, toolkitArgv.data());
    qInstallMessageHandler(previousHandler);
    for (const QString& held : std::as_const(g_heldMessages))
        std::fprintf(stderr, "%s\n", held.toLocal8Bit().constData());
    g_heldMessages.clear();
    app.setApplicationName(QStringLiteral("tunewell"));
    app.setApplicationVersion(QStringLiteral(TUNEWELL_VERSION));
    app.setDesktopFileName(QStringLiteral(TUNEWELL_APP_ID));
    // The desktop's language until a player names its own; the window takes it over.
    auto translations = std::make_unique<Translations>();
    translations->setLanguage(l10n::DesktopLanguage());

    // File paths on the command line are handed over like a drop.
    QStringList files;
    for (const QString& file : commandLine.files)
        files.append(QDir::cleanPath(file.startsWith(QLatin1Char('/')) ? file : currentFolder() + QLatin1Char('/') + file));

    SingleInstance instance;
    const SingleInstance::Outcome outcome = instance.Start(files);
    if (outcome == SingleInstance::Outcome::HandedOver)
        return 0;
    if (outcome != SingleInstance::Outcome::Primary) {
        std::fprintf(stderr, "%s\n", qPrintable(SingleInstance::OutcomeText(outcome)));
        return 1;
    }

    app.SetTitle(QStringLiteral("Tunewell"));
    // The letters and their folders, as the mount table has them: the window hands the
    // table on to all that look up a letter.
    SystemDriveTable drives;
    TVornicForm form(drives, std::move(translations));
    QObject::connect(&instance, &SingleInstance::handOver, &form,
                     [&form](const QStringList& handed) { form.MyMsgHandler(handed); });
    QObject::connect(&instance, &SingleInstance::handOverRefused, &form, [&form](const QString& why) {
        form.log().write(QStringLiteral("Hand-over refused, nothing taken: ") + why);
    });
    // Files handed over while no player seemed attached: taken if one is there now.
    QObject::connect(&instance, &SingleInstance::handOverToDecide, &form,
                     [&form, &instance](quint64 ticket, const QStringList& handed) {
                         const bool attached = form.session().removable();
                         instance.AnswerFiles(ticket, attached);
                         if (attached)
                             form.MyMsgHandler(handed);
                         else
                             form.Run().TellNotTaken(handed);
                     });
    // Later starts are told at once whether their files are taken: only with a player.
    const auto updateTaking = [&instance, &form] { instance.SetTakingFiles(form.session().removable()); };
    QObject::connect(&form.session(), &PlayerSession::changed, &instance, updateTaking);
    updateTaking();
    QObject::connect(&instance, &SingleInstance::ejectRequested, &form, [&form, &instance](quint64 ticket) {
        form.Removal().Request([&instance, ticket](handover::EjectResult result, const QString& text) {
            instance.AnswerEject(ticket, result, text);
        });
    });
    form.show();
    if (!files.isEmpty())
        form.MyMsgHandler(files);
    const int code = app.exec();
    // The window is closed: the process ends within a few seconds whatever a worker thread
    // is doing. The lock and the socket go first, so a later start becomes the instance
    // and never hands its files to a program that is ending.
    deadline.arm(std::chrono::seconds(3), code);
    instance.Release();
    return code;
}
