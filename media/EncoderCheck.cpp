#include "media/EncoderCheck.h"

#include "media/GraphContract.h"
#include "player/FileHelpers.h"

#include <QDir>
#include <QProcess>

namespace {

LaunchHandler& launchHandler()
{
    static LaunchHandler h;
    return h;
}

// Creates a filter of the class to see that it is there, and lets it go at once.
bool canCreate(const media::ClassId& id)
{
    std::shared_ptr<media::IBaseFilter> probe;
    return !media::Failed(media::MediaRuntime().CreateFilter(id, probe)) && probe;
}

}  // namespace

EncoderState EnsureVorbisEncoder()
{
    if (canCreate(media::CLSID_VorbisEncoder) && canCreate(media::CLSID_OggMux))
        return EncoderState::Available;
    const QString installers[] = {QStringLiteral("oggcodecs.exe"), QStringLiteral("programs/oggcodecs.exe")};
    for (const QString& installer : installers) {
        if (FileIsPresent(installer)) {
            // An absolute path, so the program is never looked up on PATH instead.
            LaunchFile(QDir::current().absoluteFilePath(installer), QStringLiteral("/S"), QString());
            return EncoderState::InstallerStarted;
        }
    }
    return EncoderState::Missing;
}

bool LaunchFile(const QString& file, const QString& parameters, const QString& directory)
{
    const QStringList arguments = parameters.isEmpty() ? QStringList() : QStringList{parameters};
    if (launchHandler())
        return launchHandler()(file, arguments, directory);
    return QProcess::startDetached(file, arguments, directory);
}

void setLaunchHandler(LaunchHandler handler) { launchHandler() = std::move(handler); }
