#pragma once
// The program's command line, read before the toolkit sees it. Tunewell's own options are
// -h/--help, -v/--version and --eject (asks the running instance to remove the player
// safely; it takes no files); "--" ends the options. Every other argument is a file to
// transfer, except a few of Qt's own options (-platform NAME, -style NAME, -reverse, ...),
// which are passed on to the toolkit only when the argument does not name an existing
// file: a file called "-reverse" is a file. Files must be on this computer: an existing
// path, or a "file:" address of this machine (taken as its path); a web address or a path
// that names nothing is an error, and nothing is handed over. The texts are in the
// language of the installed translators (English without any).
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Eject, Error };
    Action action = Action::Run;
    QStringList files;        // in the order given, relative paths as given, "file:" addresses as paths
    QStringList toolkitArgs;  // the program name, then Qt's options with their values
    QString text;             // the help text, the version line or the error message

    Q_DECLARE_TR_FUNCTIONS(CommandLine)  // the texts' translation context
};

// 'args' starts with the program name. 'exists' says whether a path names an existing
// file or folder (relative paths against the current folder).
CommandLine ParseCommandLine(const QStringList& args,
                             const std::function<bool(const QString&)>& exists);

// "tunewell 0.53"
QString VersionLine();

// What "tunewell --eject" prints when it cannot get an answer (one line, no line break):
// Tunewell runs on several displays and DISPLAY is not set, it does not run at all, or it
// ended before answering.
QString EjectManyDisplaysText(const QStringList& displays);
QString EjectNotRunningText();
QString EjectEndedText();
