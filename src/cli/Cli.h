#pragma once
// What the commands of moravel-cli share: the command line, the card, the day or period a command
// works on, the files it writes, and its texts in the user's language.

#include "archive/MeasurementRecord.h"
#include "common/Text.h"
#include "data/Choices.h"
#include "data/Compliance.h"
#include "data/Events.h"
#include "data/Loading.h"
#include "data/Raw.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace moravel::cli {

// The command line's own texts; the messages of the application it quotes stay as they are.
class Cli {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// A command line that cannot be run as it stands (exit 2).
struct UsageError {
    QString text;
};

// A run that could not do what it was asked (exit 1).
struct Failure {
    QString text;
};

void out(const QString& text);
void err(const QString& text);
// A text as a JSON string, quoted and escaped: every command writes its strings through it.
QString jsonString(const QString& text);
// The JSON outputs: summary, events, and levels of a day's seconds (`only` "S", "V" or both, the
// seconds [from, to) in steps of `step`).
QByteArray complianceJson(const data::Compliance& compliance);
QByteArray eventsJson(const QList<data::DayEvents>& days, const QString& thresholdName, int gap,
                      const QString& only);
QByteArray levelsJson(const data::RawDay& day, const QString& only, const QString& stem, int from, int to,
                      int step, const QString& stepName);
// An option of a command and the number of values that follow it; a repeatable one may be given
// more than once, its values gathered in order.
struct Option {
    QString name;
    int values = 0;
    bool repeatable = false;
};

// The command line after the command: positional arguments and options.
struct Arguments {
    QStringList positional;
    QMap<QString, QStringList> options;
    // No option: the archived site a report was made from, where verify makes it again from the
    // files it read; its period is then not bound to the card's month.
    QString site;

    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name).value(0); }
};

Arguments parse(const QStringList& args, const QList<Option>& known);

// The method of --noise-method or --vibration-method; statistic where it is not given.
data::Method methodOption(const Arguments& a, const QString& option);
// --maxima-rise DB: how far above an entry's L90 a fluctuation rises, in tenths of a decibel.
int maximaRiseOption(const Arguments& a);
// The picture's size given by --size WxH, `fallback` where it is not given; a usage error outside
// `smallest` to 8000x8000.
QSize sizeOption(const Arguments& a, const QSize& smallest, const QSize& fallback);
// The output's form given by --format: text (where it is not given), csv or json.
QString formatOption(const Arguments& a);
// The file's kind by its extension, in lower case; ".jpeg" is a ".jpg".
QString extensionOf(const QString& path);
// A usage error when the option is given where it changes nothing.
void refuseIneffective(const Arguments& a, const QString& option, bool effective, const QString& why);

// The day stem given with an option: eight digits of a real date, yyyymmdd.
QString dayStem(const QString& option, const QString& text);
// --from and --to; a period takes whole hours.
data::TimeWindow timeWindow(const Arguments& a, bool period);
// "HH:MM-HH:MM"; a start equal to the stop is the whole day.
QString timeWindowText(const data::TimeWindow& window);

// A failure with the system's reason unless the directory can be read as a card.
void requireCardDirectory(const QString& path);
// The application's message for a directory it cannot take as a card, after the path.
Failure invalidDrive(const QString& path);

// A card directory as the main window takes it when it is chosen: its catalogue of measured days
// and the texts of its settings file.
// An archived site read as a card: "archive:SITE".
constexpr const char* ArchivePrefix = "archive:";
// The archive given with --archive anywhere on the command line (empty: MORAVEL_ARCHIVE, else the
// user's data folder).
QString& archiveOption();

struct Card {
    // The card folder (ending with a path separator), or the archived site's files, read from the
    // archive as they are needed.
    data::CardSource source;
    // The site where the card is an archived site ("archive:SITE").
    QString site;
    QStringList catalogue;
    ItemTexts settings; // empty where there is no settings file or a broken one
    // The settings file as reading it found it: "absent", "read" (also where its content is broken)
    // or "unreadable".
    QString settingsState = QStringLiteral("absent");

    // An archived site holds the days from `first` to `last` (yyyymmdd; all where empty), their raw
    // files only where `raw`.
    explicit Card(const QString& path, const QString& first = QString(), const QString& last = QString(),
                  bool raw = true);
    // Reads the settings file, as choosing the directory does. A settings file the application
    // complains about does not stop a conversion or a report: the complaint goes to standard error.
    void readSettings();
    // The catalogue index of a day given with an option.
    int indexOf(const QString& option, const QString& stem) const;
};

// The card of a command that works on --day or --period: of an archived site, those days only, and
// their raw files only where the command reads seconds (`raw`).
Card cardOf(const QString& path, const Arguments& a, bool raw = true);

// The records of the measured days of --day or --period of an archived site as the archive keeps
// them (the maxima with the rise `rise`), read without giving back a file; nothing for a card, and
// where the archive cannot answer so (the days are then read from their files, which says what is
// wrong with the selection or the site).
// Where `record` is given, the site's measurement record goes there, read over the same
// connection (left empty for a card, or where it cannot be read).
std::optional<QList<data::DayRecord>> keptRecords(const QString& path, const Arguments& a, int rise,
                                                  archive::MeasurementRecord* record = nullptr);
// The lines of a measurement record's warnings for the measured days `measured` of the period from
// `first` to `last` (yyyymmdd); nothing where the record is empty.
QStringList recordWarningLines(const archive::MeasurementRecord& record, const QString& first,
                               const QString& last, const QStringList& measured);

// The names of the card's day files (.LAC and .LVC) whose dates lie from `first` to `last`
// (yyyymmdd), in the card's order.
QStringList dayFileListing(const data::CardSource& card, const QString& first, const QString& last);

// A day or a period of a card, loaded as the main window loads it.
struct Loaded {
    data::Selection selection;
    data::LoadResult result;
    // The item page: the header of the day file with the settings file's texts in place.
    data::ItemPage page;
};

data::Selection baseSelection(const Card& card);
Loaded loadDay(const Card& card, const QString& stem, const data::TimeWindow& window);
// The selection of --day or --period: a period of at most 31 measured days, or where `anyLength`
// says so (an archived site's, for what is made day by day) of any number.
Loaded loadSelection(const Card& card, const Arguments& a, bool anyLength = false);
// The stems of --day or --period: a period is at most 31 measured days (of an archived site, any
// number), its last not before its first.
QStringList selectedStems(const Card& card, const Arguments& a);

// What a writing command creates: the directories made for its output and the files that were not
// there before. A run that fails removes them again; one that succeeds names its files.
class Outputs {
public:
    Outputs(bool overwrite, bool quiet);
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // Makes the directory and those above it that are missing; one that exists must be writable.
    void directory(const QString& path);
    // A file to be written: an existing one only with --overwrite, never a directory.
    void file(const QString& path);
    // The run succeeded: the files it wrote, one a line, unless --quiet.
    void done();

private:
    bool m_overwrite;
    bool m_quiet;
    bool m_done = false;
    QStringList m_directories; // made by this run, outermost first
    QStringList m_files;       // to be written
    QStringList m_newFiles;    // of them, those that were not there
    QList<int> m_stopTickets;  // the directories and new files, taken away should the run be stopped
    // The folders of the files, each listed once.
    std::map<QString, platform::FolderNames> m_folders;
    void unmark();
};

// A file error of the core as the command line tells it: the path and the system's reason where
// it has them, otherwise the application's message.
QString fileErrorText(const std::exception& error);

// A list of level names given with an option, in the order of the levels.
QList<int> levelList(const QString& option, const QString& list);
// A level of a level combo by name: the noise combo holds all nine, the vibration combo all but Le.
int comboLevel(const QString& option, const QString& name, bool noise);
// The choices of --lines, --noise-level, --vibration-level, --series and --columns over the window's
// choices at start-up.
data::DisplayChoices display(const Arguments& a);

// A command of moravel-cli: its name, its options, what it runs and its help text, each given by a
// function beside the command's code.
struct Command {
    const char* name;
    QList<Option> options;
    std::function<int(const Arguments&)> run;
    std::function<QString()> help;
};
Command daysCommand();
Command checkCommand();
Command capacityCommand();
Command verifyCommand();
Command csvCommand();
Command reportCommand();
Command graphCommand();
Command summaryCommand();
Command eventsCommand();
Command levelsCommand();
Command settingsCommand();
Command archiveCommand();

// What several commands share: the options of a day or period, and the lines of their help on the
// time window and on writing files.
QList<Option> selectionOptions();
QString timeWindowHelp();
QString writingHelp();

// The time history of a day's seconds as a picture: graph --raw.
int commandRawGraph(const Arguments& a);
// graph --year: a year at a glance, the days judged as summary judges them.
int commandYearGraph(const Arguments& a);
// The report of a card, as verify makes it again.
int commandReport(const Arguments& a);
// report --record: the report of a period of an archived site with its measurement record.
int commandPeriodReport(const Arguments& a);
// The records of the measured days `stems`, each loaded as choosing it loads it (a day the
// application refuses fails the run), with the maxima (the rise `rise`) and events of their raw
// seconds.
QList<data::DayRecord> loadedRecords(const Card& card, const QStringList& stems,
                                     const data::TimeWindow& window, int rise);
// The measurement record of an archived site as it stands; a failure where the archive cannot give it.
archive::MeasurementRecord siteRecord(const QString& site);

} // namespace moravel::cli
