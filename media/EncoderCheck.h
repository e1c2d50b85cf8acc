#pragma once
// Checks at window show that the Vorbis encoder and Ogg multiplexer are available;
// otherwise starts the installer found beside the program. It tells the user nothing
// itself: the window tells UiText[1] when the check answers Missing.
#include <QString>
#include <functional>

enum class EncoderState {
    Available,         // both can be made
    InstallerStarted,  // missing, and the installer beside the program was started
    Missing,           // missing, with no installer to start: the user is to be told
};
EncoderState EnsureVorbisEncoder();

// Starts file with parameters as its one argument, in directory (empty: the current
// folder), without waiting and without a shell. True when the process started.
bool LaunchFile(const QString& file, const QString& parameters, const QString& directory);

// What LaunchFile runs; tests put in their own so no process starts. An empty function
// puts back QProcess::startDetached.
using LaunchHandler = std::function<bool(const QString& program, const QStringList& arguments,
                                         const QString& directory)>;
void setLaunchHandler(LaunchHandler handler);
