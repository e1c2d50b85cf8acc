// Tunewell: puts music onto a portable player that shows up as a drive.
#include "app/SingleInstance.h"
#include "app/TunewellApplication.h"
#include "app/VornicForm.h"

#include <QFileInfo>
#include <cstdio>

namespace {
bool haveDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;  // offscreen, vnc and the like need no display
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char** argv)
{
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "Tunewell needs a graphical desktop, but no display was found "
                     "(DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Start it from a desktop session, or under Xvfb: xvfb-run tunewell\n");
        return 1;
    }
    TunewellApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tunewell"));

    // File paths on the command line are handed over like a drop.
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files.append(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());

    SingleInstance instance;
    const SingleInstance::Outcome outcome = instance.Start(files);
    if (outcome == SingleInstance::Outcome::HandedOver)
        return 0;
    if (outcome == SingleInstance::Outcome::Failed) {
        std::fprintf(stderr, "Tunewell: the running instance ended without taking the files.\n");
        return 1;
    }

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
