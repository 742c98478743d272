// moravel-cli: the conversions and reports of the application from a script, on the same core
// functions as the windows, without a window and without questions.
#include "archive/Archive.h"
#include "archive/Database.h"
#include "cli/Cli.h"
#include "platform/Console.h"
#include "platform/Stop.h"
#include "platform/Version.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace moravel::cli;

namespace {

// The general usage text, passed through Cli::tr so that an installed translator replaces it.
// run() prints it to standard error with status 2 when there are no arguments, and to standard
// output with status 0 for --help, -h or help.
QString usage() {
    return Cli::tr(
        "usage: moravel-cli COMMAND ARGUMENTS [OPTIONS]\n"
        "\n"
        "Reads the memory card of a noise and vibration monitor as Moravel does, without a window.\n"
        "\n"
        "commands:\n"
        "  days      CARD                  the measured days of the card, one yyyymmdd a line\n"
        "  check     CARD                  what the application would reject, and the file system\n"
        "  csv       CARD OUTDIR SELECTION the CSV files of the export window\n"
        "  report    CARD FILE SELECTION   the report page as .png, .bmp, .jpg or .pdf\n"
        "  graph     CARD FILE SELECTION   one graph of the main window as an image\n"
        "  summary   CARD SELECTION        per day: coverage, energy average, maximum, exceedances\n"
        "  levels    CARD --day YYYYMMDD   the raw seconds of a day: per step Leq, Lmax, L05 ... L95\n"
        "  events    CARD SELECTION        the events of the raw seconds: runs above a threshold\n"
        "  verify    REPORT.pdf CARD       whether the card makes a PDF report as it stands\n"
        "  settings  CARD                  the settings file MORVEL.TXT, shown or changed with --set\n"
        "  capacity  CARD                  the free space and the recording days left\n"
        "  archive   WHAT ...              every card of every site kept: import, sites, days, export\n"
        "  version                         the version of the application\n"
        "\n"
        "CARD is a card directory, or archive:SITE for a site of the archive. SELECTION is --day\n"
        "YYYYMMDD or --period FIRST LAST, days of the card, a period of at most 31 measured days;\n"
        "summary, events, levels, csv and report --each-day take any period of an archived site.\n"
        "\"moravel-cli COMMAND --help\" tells more of a command; --version prints the version.\n"
        "Exit status: 0 done, 1 failed, 2 a usage error.\n");
}

// The fields are, in order: the command's name, its options (none here), the function that runs
// it, and the function that gives its help text. Any positional argument is a usage error. The
// plain version text is printed, without the "moravel-cli " prefix that the top-level --version
// adds.
Command versionCommand() {
    return {"version",
            {},
            [](const Arguments& a) {
                if (!a.positional.isEmpty())
                    throw UsageError{Cli::tr("version takes no arguments")};
                out(moravel::platform::versionText());
                return 0;
            },
            [] { return Cli::tr("usage: moravel-cli version\n\nPrints the version of the application.\n"); }};
}

// The list is built once, on the first call; C++ makes that first construction happen a single
// time even across threads. run() searches it in this order by name, for "help COMMAND" and for
// the command itself.
const QList<Command>& commands() {
    static const QList<Command> list = {
        daysCommand(),     checkCommand(),   csvCommand(),    reportCommand(), graphCommand(),
        summaryCommand(),  eventsCommand(),  levelsCommand(), verifyCommand(), settingsCommand(),
        capacityCommand(), archiveCommand(), versionCommand()};
    return list;
}

// Encodes the text as UTF-8 and hands the bytes to writeStream; it is used for the usage and help
// texts.
void print(FILE* stream, const QString& text) {
    moravel::platform::writeStream(stream, text.toUtf8());
}

// The command line's texts in Japanese under a Japanese locale.
void translate(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // Only the first preferred UI language is checked: "ja-JP" or "ja" qualifies, while a
    // second-listed Japanese does not.
    if (!QLocale().uiLanguages().value(0).startsWith(QStringLiteral("ja")))
        return;
    // If the .qm resource cannot be loaded, no translator is installed and the texts stay as
    // written; the archive messages are still switched below.
    if (translator->load(QStringLiteral(":/i18n/moravel-cli_ja.qm")))
        QCoreApplication::installTranslator(translator);
    moravel::archive::translateMessages();
}

} // namespace

namespace {

// Declared ahead so that main() can come before its definition.
int run(const QStringList& args);

} // namespace

int main(int argc, char** argv) {
    // No window is ever shown: the drawing needs Qt's fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Any non-empty MORAVEL_CLI_QT_MESSAGES keeps Qt's own message handler. Otherwise only
    // critical and fatal messages reach standard error, and debug, info and warning output is
    // dropped.
    if (qEnvironmentVariableIsEmpty("MORAVEL_CLI_QT_MESSAGES"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                moravel::platform::writeStream(stderr, (message + u'\n').toUtf8());
        });
    // Done before QGuiApplication exists and before anything is written.
    moravel::platform::useBinaryStandardStreams();
    // The platform variable set above must already be in place here, since the application chooses
    // its platform plugin when it is constructed.
    QGuiApplication app(argc, argv);
    // Comes after the application exists, because the translator is parented to it and
    // installTranslator needs the instance.
    translate(app);
    // A run stopped by SIGINT, SIGTERM or SIGHUP takes away what it made.
    moravel::platform::installStopHandlers();
    // mid(1) drops the program name, so run() sees the command as args[0].
    const int status = run(app.arguments().mid(1));
    // What could not be written to standard output (a full disk, a closed pipe) is a failure.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // Captured at once, before err() runs and could change errno. When it is 0, the message
        // names standard output instead of an error text.
        const int error = errno;
        err(QStringLiteral("moravel-cli: ") +
            Cli::tr("write error: %1")
                .arg(error ? QString::fromLocal8Bit(std::strerror(error)) : Cli::tr("standard output")));
        // A write failure turns any status, even 0 or 2, into 1.
        return 1;
    }
    return status;
}

namespace {

int run(const QStringList& args) {
    if (args.isEmpty()) {
        print(stderr, usage());
        return 2;
    }
    const QString name = args[0];
    const QList<Command>& list = commands();
    // Only "help" with exactly one more argument is read this way. "help nosuch" and "help csv x"
    // fall through to the general usage below, still with status 0.
    if (name == u"help" && args.size() == 2) {
        // "help COMMAND" as "COMMAND --help".
        const auto c = std::find_if(list.begin(), list.end(),
                                    [&](const Command& c) { return args[1] == QLatin1String(c.name); });
        if (c != list.end()) {
            print(stdout, c->help());
            return 0;
        }
    }
    if (name == u"--help" || name == u"-h" || name == u"help") {
        print(stdout, usage());
        return 0;
    }
    if (name == u"--version") {
        out(QStringLiteral("moravel-cli ") + moravel::platform::versionText());
        return 0;
    }
    // Looked up before the try block so that the usage handler can name a known command; the
    // result may be list.end().
    const auto command = std::find_if(list.begin(), list.end(),
                                      [&](const Command& c) { return name == QLatin1String(c.name); });
    try {
        // --archive goes with every command that reads a card (archive:SITE) and with archive.
        QStringList rest = args.mid(1);
        // Scanning stops at "--", leaving that marker and everything after it to parse(). Example:
        // CARD --archive a.db --day 20240105 sets the archive to a.db and leaves CARD --day
        // 20240105.
        for (int i = 0; i < rest.size(); ++i) {
            if (rest[i] == u"--")
                break;
            if (rest[i].startsWith(QLatin1String("--archive="))) {
                // 10 is the length of "--archive=". When --archive appears more than once, the
                // last one wins.
                archiveOption() = rest[i].mid(10);
                // i-- makes the loop look again at the same index, which now holds the next
                // argument.
                rest.removeAt(i--);
            } else if (rest[i] == u"--archive") {
                if (i + 1 >= rest.size())
                    throw UsageError{Cli::tr("--archive takes a file or a postgresql:// address")};
                archiveOption() = rest[i + 1];
                rest.remove(i, 2);
                --i;
            }
        }
        // A password never goes into the address: on the command line every user of the computer
        // could read it in the list of processes, and in MORAVEL_ARCHIVE it would be shown with it.
        const bool given = !archiveOption().isEmpty();
        // An --archive on the command line takes precedence over the environment variable.
        const QString address = given ? archiveOption() : qEnvironmentVariable("MORAVEL_ARCHIVE");
        // Only addresses beginning with "postgres" are checked; a file path is never examined for
        // a password.
        if (address.startsWith(QLatin1String("postgres")) && moravel::archive::uriHoldsPassword(address))
            throw UsageError{
                given ? Cli::tr("--archive: the address holds a password, which every user of this computer "
                                "could read in the list of processes: keep it in ~/.pgpass, in the file "
                                "PGPASSFILE names, or in a service file")
                      : Cli::tr("MORAVEL_ARCHIVE: the address holds a password, which belongs in no address: "
                                "keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file")};
        // The archive options are checked first, so a bad --archive is reported even with an
        // unknown command name.
        if (command == list.end())
            throw UsageError{Cli::tr("unknown command %1").arg(name)};
        // --help or -h anywhere among the remaining arguments, even after "--" or in place of an
        // option's value, prints the command's help instead of running it.
        if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
            print(stdout, command->help());
            return 0;
        }
        return command->run(parse(rest, command->options));
    } catch (const UsageError& e) {
        err(QStringLiteral("moravel-cli: ") + e.text);
        // The hint points to the command's own help when the command is known, and to the general
        // list otherwise.
        err(command == list.end() ? Cli::tr("\"moravel-cli --help\" lists the commands.")
                                  : Cli::tr("\"moravel-cli %1 --help\" tells how to use it.")
                                        .arg(QLatin1String(command->name)));
        return 2;
    } catch (const Failure& e) {
        // Each line of a multi-line failure text gets its own "moravel-cli: " prefix.
        for (const QString& line : e.text.split(u'\n'))
            err(QStringLiteral("moravel-cli: ") + line);
        return 1;
    } catch (const moravel::archive::ArchiveError& e) {
        // The archive failing under an archived site's read (a stored file damaged, the server gone).
        for (const QString& line : e.text.split(u'\n'))
            err(QStringLiteral("moravel-cli: ") + line);
        return 1;
    } catch (const std::exception& e) {
        err(QStringLiteral("moravel-cli: ") + QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

} // namespace
