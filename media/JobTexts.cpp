#include "media/JobTexts.h"

#include "media/DecodableTypes.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace media {

namespace {

// A regular file named like a kind of audio that decodes here: one that fails to decode
// is damaged (or cut short), not something other than audio.
bool namedAsDecodable(const QString& source)
{
    struct stat st {};
    if (::stat(NativePath(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QString name = FileNamePart(source);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && DecodableAudioExtensions().contains(name.mid(dot + 1).toLower());
}

}  // namespace

QString RefusalText(const QString& source, TransferFailure failure)
{
    if (failure == TransferFailure::NotAudio)
        return QCoreApplication::translate("MediaJob",
                                           "%1: There is no decoder installed for this kind of file in your system.")
            .arg(IsolatedPath(source));
    return IsolatedPath(source) + QStringLiteral(": ") + TransferFailureText(failure) + QLatin1Char('.');
}

QString PlayingText(const QString& source)
{
    return QCoreApplication::translate("MediaJob", "Playing file %1...").arg(IsolatedPath(source)) + QLatin1Char('\n')
        + QCoreApplication::translate("MediaJob", "Press [OK] to stop.");
}

QString NoAudioOutputText()
{
    return QCoreApplication::translate("GstGraph", "No audio output device was found: nothing can be heard.");
}

TransferFailure RenderFailure(HRESULT result, const QString& source)
{
    if (result == VFW_E_NOT_FOUND || result == STG_E_READFAULT || result == STG_E_ACCESSDENIED)
        return TransferFailure::CouldNotRead;
    // A file of a kind that decodes is damaged, unless it only holds other streams.
    if (result != VFW_E_CANNOT_RENDER && namedAsDecodable(source))
        return TransferFailure::Damaged;
    return TransferFailure::NotAudio;
}

}  // namespace media
