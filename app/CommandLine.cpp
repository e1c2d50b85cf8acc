#include "app/CommandLine.h"

#include "app/Version.h"
#include "platform/UriList.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QSysInfo>

namespace {
// Qt's options that take a value (as the next argument; "-style=NAME" and
// "-stylesheet=FILE" also in one), and those that take none. Both may be written with one
// dash or two, as Qt accepts them.
const QStringList kToolkitValueOptions = {
    QStringLiteral("platform"),   QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("display"),    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),   QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),      QStringLiteral("qwindowicon"),
    QStringLiteral("style"),      QStringLiteral("stylesheet"),
};
const QStringList kToolkitFlags = {QStringLiteral("reverse"), QStringLiteral("nograb"),
                                   QStringLiteral("dograb"), QStringLiteral("sync")};

QString optionName(const QString& arg)
{
    return arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
}

CommandLine failure(const QString& program, const QString& message, bool pointToHelp = true)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.text = QStringLiteral("%1: %2\n").arg(program, message);
    if (pointToHelp)
        result.text += CommandLine::tr("Try '%1 --help'.").arg(program) + QLatin1Char('\n');
    return result;
}

// "https://...", "smb:...", "file:///...": an address, not a path.
bool looksLikeAddress(const QString& arg)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(arg).hasMatch();
}

// The local file a command-line argument names, as a path; empty with 'why' set when it
// names none. An existing path is taken as it is (a file may be called "http:x"); a
// "file:" address of this machine gives its path; any other address, and a path that
// names nothing, are refused.
QString localFile(const QString& arg, const std::function<bool(const QString&)>& exists, QString& why)
{
    if (exists(arg))
        return arg;
    if (looksLikeAddress(arg)) {
        if (arg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QStringList paths = LocalPathsFromUriList(arg.toUtf8(), QSysInfo::machineHostName().toUtf8());
            if (paths.size() == 1 && exists(paths.first()))
                return paths.first();
            if (paths.size() == 1) {
                why = CommandLine::tr("'%1': no such file or folder.").arg(arg);
                return {};
            }
        }
        why = CommandLine::tr("'%1' is not a file on this computer: only local files and folders "
                              "can be put on the player.").arg(arg);
        return {};
    }
    why = CommandLine::tr("'%1': no such file or folder.").arg(arg);
    return {};
}
}  // namespace

QString VersionLine() { return QStringLiteral("tunewell " TUNEWELL_VERSION); }

CommandLine ParseCommandLine(const QStringList& args,
                             const std::function<bool(const QString&)>& exists)
{
    const QString program = QStringLiteral("tunewell");
    CommandLine result;
    result.toolkitArgs.append(args.value(0, program));

    // Files and Qt's options are taken out here; what is left are Tunewell's own options.
    QStringList ownOptions{args.value(0, program)};
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") ||
            exists(arg)) {
            result.files.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const QString name = optionName(arg);
        if (kToolkitFlags.contains(name)) {
            result.toolkitArgs.append(arg);
        } else if (kToolkitValueOptions.contains(name)) {
            if (i + 1 >= args.size() || args[i + 1] == QLatin1String("--") || exists(args[i + 1]))
                return failure(program, CommandLine::tr("missing value after '%1'.").arg(arg));
            result.toolkitArgs.append({arg, args[i + 1]});
            ++i;
        } else if (name.startsWith(QLatin1String("style=")) ||
                   name.startsWith(QLatin1String("stylesheet="))) {
            result.toolkitArgs.append(arg);
        } else {
            ownOptions.append(arg);
        }
    }

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        CommandLine::tr("Puts music onto a portable player that shows up as a drive. The files "
                        "given are transferred like files dropped on the window of the running "
                        "Tunewell.")
        + QLatin1Char('\n')
        + CommandLine::tr("Qt's own options (-platform NAME, -style NAME, -reverse, ...) are "
                          "passed to the toolkit, unless they name an existing file."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Shows the version and exits."));
    const QCommandLineOption eject(QStringLiteral("eject"),
                                   CommandLine::tr("Asks the running Tunewell to remove the player "
                                                   "safely. Exits 0 once the player can be unplugged, "
                                                   "1 with the reason otherwise."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(eject);
    parser.addPositionalArgument(CommandLine::tr("files"),
                                 CommandLine::tr("Music files to put on the player. Use -- "
                                                 "before a file whose name starts with -."),
                                 CommandLine::tr("[--] [files...]"));
    if (!parser.parse(ownOptions))
        return failure(program, parser.errorText());
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        // Without an application object the parser cannot know the program's name.
        result.text = parser.helpText().replace(QLatin1String("<executable_name>"), program);
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        result.text = VersionLine() + QLatin1Char('\n');
    } else if (parser.isSet(eject)) {
        if (!result.files.isEmpty())
            return failure(program, CommandLine::tr("'--eject' takes no files."));
        result.action = CommandLine::Action::Eject;
    } else {
        // Only what is on this computer is handed over: an address or a path that names
        // nothing would only fail later, as a row that reads "Could not be read".
        for (QString& file : result.files) {
            QString why;
            file = localFile(file, exists, why);
            if (file.isEmpty())
                return failure(program, why, false);
        }
    }
    return result;
}

QString EjectManyDisplaysText(const QStringList& displays)
{
    return CommandLine::tr("Tunewell runs on more than one display (%1): set DISPLAY to the "
                           "one whose player is to be removed.")
        .arg(displays.join(QStringLiteral(", ")));
}

QString EjectNotRunningText()
{
    return CommandLine::tr("Tunewell is not running: there is no player to remove.");
}

QString EjectEndedText()
{
    return CommandLine::tr("Tunewell: the running instance ended before the player was removed.");
}
