#pragma once
// Checks at window show that the Vorbis encoder and Ogg multiplexer are available;
// otherwise starts the installer found beside the program. It tells the user nothing
// itself: the window tells UiText[1] when the check answers Missing.
#include <QString>
#include <functional>

namespace media {
class IMediaRuntime;
}

enum class EncoderState {
    Available,         // both can be made
    InstallerStarted,  // missing, and the installer beside the program was started
    Missing,           // missing, with no installer to start: the user is to be told
};

// What starts a program: its arguments, its working folder (empty: the current one); true
// when it started.
using LaunchHandler = std::function<bool(const QString& program, const QStringList& arguments,
                                         const QString& directory)>;
// QProcess::startDetached: no wait, no shell.
bool StartDetached(const QString& program, const QStringList& arguments, const QString& directory);

// Looks for the encoder and the multiplexer in 'runtime'; an installer found is started
// through 'launch' (tests give their own, so no process starts).
EncoderState EnsureVorbisEncoder(media::IMediaRuntime& runtime, const LaunchHandler& launch = StartDetached);

// Starts file with parameters as its one argument, in directory (empty: the current
// folder), through 'launch'. True when the process started.
bool LaunchFile(const QString& file, const QString& parameters, const QString& directory,
                const LaunchHandler& launch = StartDetached);
