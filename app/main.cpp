// Tunewell: puts music onto a portable player that shows up as a drive.
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/TunewellApplication.h"
#include "app/Version.h"
#include "app/VornicForm.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine =
        ParseCommandLine(args, [](const QString& path) { return QFileInfo::exists(path); });
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    // The toolkit sees only its own options, never a file name.
    std::vector<QByteArray> toolkitBytes;
    for (const QString& arg : commandLine.toolkitArgs)
        toolkitBytes.push_back(arg.toLocal8Bit());
    std::vector<char*> toolkitArgv;
    for (QByteArray& bytes : toolkitBytes)
        toolkitArgv.push_back(bytes.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkitBytes.size());

    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessageHandler);
    TunewellApplication app(toolkitArgc, toolkitArgv.data());
    qInstallMessageHandler(previousHandler);
    for (const QString& held : std::as_const(g_heldMessages))
        std::fprintf(stderr, "%s\n", held.toLocal8Bit().constData());
    g_heldMessages.clear();
    app.setApplicationName(QStringLiteral("tunewell"));
    app.setApplicationVersion(QStringLiteral(TUNEWELL_VERSION));
    app.setDesktopFileName(QStringLiteral(TUNEWELL_APP_ID));

    // File paths on the command line are handed over like a drop.
    QStringList files;
    for (const QString& file : commandLine.files)
        files.append(QFileInfo(file).absoluteFilePath());

    SingleInstance instance;
    if (instance.Start(files) == SingleInstance::Outcome::HandedOver)
        return 0;

    app.SetTitle(QStringLiteral("Tunewell"));
    TVornicForm form;
    QObject::connect(&instance, &SingleInstance::handOver, &form,
                     [&form](const QStringList& handed) { form.MyMsgHandler(handed); });
    form.show();
    if (!files.isEmpty())
        form.MyMsgHandler(files);
    app.exec();
    return 0;
}
