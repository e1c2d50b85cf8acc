#include "media/EncoderCheck.h"

#include "media/GraphContract.h"
#include "player/FileHelpers.h"

#include <QDir>
#include <QProcess>

namespace {

// Creates a filter of the class to see that it is there, and lets it go at once.
bool canCreate(media::IMediaRuntime& runtime, const media::ClassId& id)
{
    std::shared_ptr<media::IBaseFilter> probe;
    return !media::Failed(runtime.CreateFilter(id, probe)) && probe;
}

}  // namespace

EncoderState EnsureVorbisEncoder(media::IMediaRuntime& runtime, const LaunchHandler& launch)
{
    if (canCreate(runtime, media::CLSID_VorbisEncoder) && canCreate(runtime, media::CLSID_OggMux))
        return EncoderState::Available;
    const QString installers[] = {QStringLiteral("oggcodecs.exe"), QStringLiteral("programs/oggcodecs.exe")};
    for (const QString& installer : installers) {
        if (FileIsPresent(installer)) {
            // An absolute path, so the program is never looked up on PATH instead.
            LaunchFile(QDir::current().absoluteFilePath(installer), QStringLiteral("/S"), QString(), launch);
            return EncoderState::InstallerStarted;
        }
    }
    return EncoderState::Missing;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory)
{
    return QProcess::startDetached(program, arguments, directory);
}

bool LaunchFile(const QString& file, const QString& parameters, const QString& directory, const LaunchHandler& launch)
{
    const QStringList arguments = parameters.isEmpty() ? QStringList() : QStringList{parameters};
    return launch(file, arguments, directory);
}
