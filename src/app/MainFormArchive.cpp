// The main window's side of the archive: the open card taken in, a site opened as a card.
#include "app/MainForm.h"
#include "archive/Archive.h"
#include "archive/RecordPage.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "data/CompliancePage.h"
#include "data/ItemsPage.h"
#include "data/YearCalendar.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "platform/Version.h"
#include "report/PeriodReport.h"
#include "report/ReportPdf.h"
#include "widgets/Dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

namespace {

using moravel::widgets::dialogs;
namespace archive = moravel::archive;

// Thrown from the import's progress where the person cancelled: the import's transaction is rolled
// back as for any failure.
struct Cancelled {};

// How work beside the user-interface thread ended.
struct Ended {
    // Set only when a step threw Cancelled, so a cancelled run leaves failure empty and callers
    // check cancelled first.
    bool cancelled = false;
    QString failure; // the message where it failed, else empty
};

// Runs `work` on a thread of its own behind a progress box titled `title` that can cancel it. Each
// step the work reports waits until this thread has shown it as `text` done of total and asked the
// box whether the person cancelled; a cancel throws from the step, so that the work stops there.
Ended besideWithProgress(QWidget* owner, const QString& title, const QString& text,
                         const std::function<void(const std::function<void(int, int)>& step)>& work) {
    // Written by the user-interface thread inside the queued lambda and read by the worker after
    // that call returns, so it is atomic to be shared between the two threads.
    std::atomic<bool> stop{false};
    Ended ended;
    // This local loop keeps the user-interface thread serving events (the progress box and the
    // queued step lambdas) while the worker runs; it ends only when the worker posts quit.
    QEventLoop loop;
    // The box is opened before the thread starts, so the first step the work reports already has a
    // box to update.
    dialogs().progressCancellable(owner, title);
    // Everything is captured by reference: work, text, stop, ended and loop all live on this stack
    // frame until join returns, so the references stay valid for the worker's whole life.
    std::thread worker([&] {
        try {
            work([&](int done, int total) {
                // A blocking queued call: the worker waits until the user-interface thread has
                // updated the box and read its cancel state. So step must only be called from the
                // worker, and stop is current when it is tested below.
                QMetaObject::invokeMethod(
                    &loop,
                    [&, done, total] {
                        dialogs().progressOf(text, done, total);
                        if (dialogs().progressCancelled())
                            stop = true;
                    },
                    Qt::BlockingQueuedConnection);
                // Throwing from inside step unwinds through the caller's work, so the work stops
                // at the step where the person cancelled and no later step runs.
                if (stop)
                    throw Cancelled{};
            });
        } catch (const Cancelled&) {
            ended.cancelled = true;
        } catch (const archive::ArchiveError& e) {
            ended.failure = e.text;
        } catch (const moravel::DataError& e) {
            ended.failure = e.text();
        } catch (const std::exception& e) {
            ended.failure = QString::fromLocal8Bit(e.what());
        }
        // Queued rather than called directly, so quit runs on the user-interface thread after any
        // step lambda still pending there.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop runs before join: joining first would block this thread, and the worker's blocking
    // step calls could then never be served.
    loop.exec();
    // The worker has already asked the loop to quit, so this join only waits for the thread's last
    // instructions.
    worker.join();
    // The box is closed after the worker is joined, however the work ended.
    dialogs().progressFinish();
    return ended;
}

// A file named `name` in a folder the person chooses to save into, asking before it replaces one;
// nothing where the person cancels either.
std::optional<QString> fileToWrite(QWidget* owner, const QString& name) {
    using moravel::widgets::FolderUse;
    // The picker starts in the folder remembered for saving.
    const std::optional<QString> folder = dialogs().chooseDirectory(
        owner, QStringLiteral("ディレクトリ指定"), moravel::widgets::startFolder(FolderUse::Save));
    if (!folder)
        return std::nullopt;
    // The chosen folder is remembered for the next save even if the person then refuses to replace
    // the file.
    moravel::widgets::rememberFolder(FolderUse::Save, *folder);
    const QString file = moravel::platform::withSeparator(*folder) + name;
    // The question is asked only for a file that exists; any answer but Yes, whether No or Cancel,
    // returns nothing, so a refusal ends the save as a cancel does.
    if (moravel::platform::fileExists(file) &&
        dialogs().askYesNoCancel(owner, moravel::widgets::overwriteQuestion(file)) !=
            moravel::widgets::Answer::Yes)
        return std::nullopt;
    return file;
}

// A day (yyyymmdd) as the window writes dates.
QString dayShown(const QString& day) {
    // Only an eight-character day is split, e.g. "12345678" gives "1234/56/78"; any other length,
    // empty included, passes through unchanged.
    return day.size() == 8 ? day.left(4) + u'/' + day.mid(4, 2) + u'/' + day.mid(6, 2) : day;
}

// The import's message: a headline, the archive and the site, then one line for each kind of day
// the report lists.
QString importedText(const archive::ImportReport& r, const QString& archiveName) {
    QStringList lines;
    // The headline takes one of three cases: nothing new, taken in without conflicts, or taken in
    // with conflicts.
    const bool nothing = archive::nothingNew(r);
    lines.append(
        nothing ? QStringLiteral("新しいデータはありません。カードのファイルはすべてアーカイブにあります。")
        : r.conflictDays.isEmpty()
            ? QStringLiteral("カードをアーカイブに取り込みました。")
            : QStringLiteral("カードをアーカイブに取り込みました。競合する日があります。"));
    lines.append(QStringLiteral("アーカイブ：%1").arg(archiveName));
    // The site line gets （新規） only where the import created the site.
    lines.append(
        QStringLiteral("現場：%1%2").arg(r.site, r.siteCreated ? QStringLiteral("（新規）") : QString()));
    // With nothing new, the message stops after the archive and site lines.
    if (nothing)
        return lines.join(QStringLiteral("\r\n"));
    // Adds a line only for a non-empty list, with its count and the days condensed by dayRuns.
    auto days = [&](const char* label, const QStringList& list) {
        if (!list.isEmpty())
            lines.append(QStringLiteral("%1（%2日）：%3")
                             .arg(QString::fromUtf8(label))
                             .arg(list.size())
                             .arg(archive::dayRuns(list)));
    };
    days("新しい日", r.newDays);
    days("追記された日", r.grownDays);
    days("変わらない日", r.unchangedDays);
    days("このカードの前に欠けている日", r.missingDays);
    // Damaged days and rows dated to another day are listed one per line, not condensed.
    for (const QString& d : r.damagedDays)
        lines.append(QStringLiteral("読み込めない日（そのまま保存）：%1").arg(d));
    for (const QString& m : r.misnamed)
        lines.append(QStringLiteral("別の日付の行：%1").arg(m));
    // Conflicting days come last, followed by the explanation of how both versions are kept.
    days("競合する日", r.conflictDays);
    if (!r.conflictDays.isEmpty())
        lines.append(QStringLiteral("競合する日はアーカイブにある日と内容が異なります。両方の版を保存し、"
                                    "アーカイブにあった版をそのまま表示します。"
                                    "表示する版は「アーカイブを開く」で選べます。"));
    // Joined with CRLF, as the window's other messages write line breaks.
    return lines.join(QStringLiteral("\r\n"));
}

// The item page's line of what the archive holds of a card; nothing where it cannot be told.
QString archiveStateText(const archive::Location& where, const QString& folder) {
    // This runs beside the user-interface thread; any failure to open or ask gives an empty line,
    // so the page shows nothing rather than an error.
    try {
        // Both flags false, as OpenArchive passes them when it opens for reading.
        const auto store = archive::Archive::open(where, false, false);
        const archive::Archive::CardState state = store->cardState(folder);
        // With no days there is nothing to say; with all kept, one count; otherwise both counts,
        // e.g. 10 days of which 3 are not kept gives 10 and 3.
        if (state.days.isEmpty())
            return QString();
        if (state.notKept.isEmpty())
            return QStringLiteral("このカードの%1日はすべてアーカイブにあります。").arg(state.days.size());
        return QStringLiteral("このカードの%1日のうち%2日はアーカイブにありません"
                              "（メニューの「アーカイブに取り込む」で保存できます）。")
            .arg(state.days.size())
            .arg(state.notKept.size());
    } catch (const archive::ArchiveError&) {
    } catch (const std::exception&) {
    }
    return QString();
}

} // namespace

void TFmMain::ArchiveStateCheck() {
    // The line is cleared first, so a card whose state cannot be told never keeps the previous
    // card's line.
    TabItem1->ShowArchiveState(QString());
    m_archiveCheck.cancel();
    // An archived site shows its private copy, whose days all come from the archive, so nothing is
    // said.
    if (!m_archiveSite.isEmpty())
        return;
    // Forward slashes, the same form BtArchiveImportClick hands the archive, so the check and the
    // import speak of the same folder.
    const QString folder = QDir::fromNativeSeparators(m_cardFolder);
    archive::Location where;
    try {
        where = archive::locate(m_archiveAddress);
        where.password = m_archivePassword;
    } catch (const archive::ArchiveError&) {
        // An archive address that cannot be located is passed over silently, as the check is
        // quiet.
        return;
    }
    // A user who keeps no archive is told nothing.
    if (folder.isEmpty() || (!where.server && !QFileInfo::exists(where.text)))
        return;
    // The work captures copies of where and folder, not this, as it runs off the user-interface
    // thread; only the result callback touches the page.
    m_archiveCheck.run<QString>([where, folder] { return archiveStateText(where, folder); },
                                [this](QString& text) { TabItem1->ShowArchiveState(text); });
}

void TFmMain::BtArchiveImportClick() {
    // Nothing is done before a card is open.
    const QString folder = QDir::fromNativeSeparators(m_cardFolder);
    if (folder.isEmpty())
        return;
    // A card that names no site is named on the settings page first: the window has no --site.
    if (archive::siteNameOfCard(folder).isEmpty()) {
        // The import is stopped before the archive is opened, so a card without names changes
        // nothing.
        dialogs().information(this, QStringLiteral("カードに現場名、測定場所、測定位置がありません。"
                                                   "測定項目設定で登録してから取り込んでください。"));
        return;
    }
    std::unique_ptr<archive::Archive> store;
    try {
        // Opened for writing here, on the user-interface thread, so any password box is asked
        // before the worker starts.
        store = OpenArchive(true);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("アーカイブを開けません。\r\n%1").arg(e.text));
        return;
    }

    // Stays empty when the import is cancelled or fails; it is dereferenced only in the two
    // branches reached after success.
    std::optional<archive::ImportReport> report;
    const Ended ended = besideWithProgress(
        this, QStringLiteral("アーカイブに取り込む"), QStringLiteral("取り込んだ日数"),
        [&](const std::function<void(int, int)>& step) {
            // The step callback lets the archive report each day taken in and be cancelled between
            // days.
            report = store->importCard(folder, QString(), moravel::platform::versionText(), step);
        });
    // Run after every outcome, so the item page's count of days not kept follows the archive as it
    // now is.
    ArchiveStateCheck();

    // Outcomes in order: cancelled, failed, taken in without conflicts (information), taken in
    // with conflicts (warning).
    if (ended.cancelled) {
        dialogs().information(this,
                              QStringLiteral("取り込みを中止しました。アーカイブは取り込む前のままです。"));
    } else if (!ended.failure.isEmpty()) {
        dialogs().warning(
            this, QStringLiteral("カードを取り込めませんでした。アーカイブは取り込む前のままです。\r\n%1")
                      .arg(ended.failure));
    } else if (report->conflictDays.isEmpty()) {
        dialogs().information(this, importedText(*report, store->name()));
    } else {
        dialogs().warning(this, importedText(*report, store->name()));
    }
}

void TFmMain::BtArchiveOpenClick() {
    archive::Location where;
    try {
        where = archive::locate(m_archiveAddress);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("アーカイブを開けません。\r\n%1").arg(e.text));
        return;
    }
    // A file archive that does not exist yet is explained rather than opened, since opening here
    // is for reading only.
    if (!where.server && !QFileInfo::exists(where.text)) {
        dialogs().information(
            this, QStringLiteral("アーカイブはまだありません。カードを開いて「アーカイブに取り込む」"
                                 "を押すと、アーカイブを作ってカードを取り込みます。\r\n"
                                 "アーカイブ：%1")
                      .arg(QDir::toNativeSeparators(where.text)));
        return;
    }
    std::unique_ptr<archive::Archive> store;
    QList<archive::SiteSummary> sites;
    try {
        // Opening and listing share one try, so either failure gives the same message.
        store = OpenArchive(false);
        sites = store->sites();
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("アーカイブを開けません。\r\n%1").arg(e.text));
        return;
    }
    if (sites.isEmpty()) {
        dialogs().information(
            this, QStringLiteral("アーカイブに現場がありません。\r\nアーカイブ：%1").arg(store->name()));
        return;
    }
    QList<QStringList> rows;
    // One row a site: name, first and last day, day count and last import in local time; a
    // lastImport that does not parse as ISO is shown as stored.
    for (const archive::SiteSummary& s : std::as_const(sites)) {
        const QDateTime imported = QDateTime::fromString(s.lastImport, Qt::ISODate);
        rows.append({s.name, dayShown(s.firstDay), dayShown(s.lastDay), QStringLiteral("%1日").arg(s.days),
                     imported.isValid() ? imported.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                                        : s.lastImport});
    }
    // chooseRow returns an index into rows, built in the order of sites, so sites[*chosen] is the
    // site picked.
    const std::optional<int> chosen =
        dialogs().chooseRow(this, QStringLiteral("アーカイブを開く"),
                            {QStringLiteral("現場"), QStringLiteral("最初の日"), QStringLiteral("最後の日"),
                             QStringLiteral("日数"), QStringLiteral("最後の取り込み")},
                            rows);
    if (!chosen)
        return;
    const archive::SiteSummary& site = sites[*chosen];

    // Days whose versions disagree: which stands, where the person wants to choose it now.
    try {
        // Conflicts are settled before the files are given back, so the copy holds the versions
        // chosen now.
        const QList<archive::Conflict> conflicts = store->conflicts(site.name);
        if (!conflicts.isEmpty()) {
            QStringList days;
            for (const archive::Conflict& c : conflicts)
                days.append(c.day);
            if (dialogs().askYesNo(
                    this, QStringLiteral("この現場には、取り込んだカードどうしで内容が異なる日があります"
                                         "（%1日：%2）。\r\n表示する版を今選びますか？")
                              .arg(days.size())
                              .arg(archive::dayRuns(days))) == moravel::widgets::Answer::Yes)
                ChooseVersions(site.name, conflicts);
        }
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("アーカイブを開けません。\r\n%1").arg(e.text));
        return;
    }

    // The site's shown files, given back into a private folder that lives as long as it is open.
    auto copy = std::make_unique<QTemporaryDir>();
    if (!copy->isValid()) {
        dialogs().warning(this, QStringLiteral("アーカイブの現場を取り出す一時フォルダーを作れません。\r\n%1")
                                    .arg(copy->errorString()));
        return;
    }
    const QDir into(copy->path());
    const Ended ended = besideWithProgress(
        this, QStringLiteral("アーカイブを開く"), QStringLiteral("取り出した日数"),
        [&](const std::function<void(int, int)>& step) {
            // The files come in name order, a day's together: a day is done when the next begins.
            QString day;
            // A day is counted when the next day's first file arrives and once more after the last
            // file, e.g. files of days A, A, B give step(1) when B begins and step(2) at the end,
            // out of site.days.
            int done = 0;
            store->files(site.name, QString(), QString(), [&](const QString& name, const QByteArray& bytes) {
                const QString stem = name.left(8);
                // Only a name whose first eight characters are all digits counts as a day file;
                // other files are written too but do not move the count.
                const bool dayFile = stem.size() == 8 && std::all_of(stem.begin(), stem.end(), [](QChar c) {
                                         return c >= u'0' && c <= u'9';
                                     });
                if (dayFile && stem != day) {
                    if (!day.isEmpty())
                        step(++done, site.days);
                    day = stem;
                }
                // Every file, day file or not, is written into the private copy under its own
                // name.
                moravel::platform::writeFileAtomically(into.filePath(name), bytes);
            });
            if (!day.isEmpty())
                step(++done, site.days);
        });
    // On cancel the new copy is dropped with copy, and a QTemporaryDir removes its folder by
    // default, so the window keeps what it showed.
    if (ended.cancelled)
        return;
    if (!ended.failure.isEmpty()) {
        dialogs().warning(this,
                          QStringLiteral("アーカイブの現場を開けませんでした。\r\n%1").arg(ended.failure));
        return;
    }
    // The error state is cleared before the new folder is shown.
    errorFlag = false;
    // The earlier copy is held until this method returns, so its folder is removed only after
    // UseFolder has moved the window to the new one.
    const std::unique_ptr<QTemporaryDir> earlier = std::move(m_archiveCopy);
    m_archiveCopy = std::move(copy);
    UseFolder(m_archiveCopy->path(), site.name);
}

std::unique_ptr<archive::Archive> TFmMain::OpenArchive(bool write) {
    // Located once; only the password changes between attempts.
    archive::Location where = archive::locate(m_archiveAddress);
    // asked counts password boxes: attempts 0 to 2 each ask after failing, attempt 3 rethrows, so
    // at most three boxes and four tries.
    for (int asked = 0;; ++asked) {
        where.password = m_archivePassword;
        try {
            // The same flag is passed for both arguments.
            return archive::Archive::open(where, write, write);
        } catch (const archive::ArchiveError& e) {
            // Rethrown unchanged where the failure is not about a password, the archive is a file,
            // or three boxes have been asked.
            if (!e.needsPassword || !where.server || asked == 3)
                throw;
            const QString question = QStringLiteral("%1\r\nのパスワードを入力してください。").arg(where.text);
            // Prefixed with パスワードが違います where a password was already held, whether typed earlier in
            // this run or in an earlier box.
            const std::optional<QString> typed = dialogs().askText(
                this,
                m_archivePassword.isEmpty() ? question
                                            : QStringLiteral("パスワードが違います。\r\n") + question,
                QString(), true);
            // Cancelling the box rethrows the password error, which callers show as an archive
            // that cannot be opened.
            if (!typed)
                throw;
            // Kept for the run: used on the next try and by every later open.
            m_archivePassword = *typed;
        }
    }
}

QString TFmMain::ArchivePlaceText() const {
    try {
        const archive::Location where = archive::locate(m_archiveAddress);
        return where.server ? where.text : QDir::toNativeSeparators(where.text);
    } catch (const archive::ArchiveError& e) {
        // Where the address cannot be located, its error text is returned, so the label shows why.
        return e.text;
    }
}

void TFmMain::ShowArchivePlace() {
    // The file's name or the server's address without its options; the whole in the tooltip.
    const QString place = ArchivePlaceText();
    // A server is told by the prefix "postgres", the form the address prompt asks for.
    const bool server = place.startsWith(QLatin1String("postgres"));
    // A server shows its address up to the first '?', a file only its name; the full place is in
    // the tooltip.
    LbArchivePlace->setText(QStringLiteral("アーカイブ：") +
                            (server ? place.section(u'?', 0, 0) : QFileInfo(place).fileName()));
    LbArchivePlace->setToolTip(place);
}

void TFmMain::BtArchivePlaceClick() {
    QString shown = m_archiveAddress;
    try {
        // The box starts with the place now in use; if it cannot be located, the raw address is
        // offered instead.
        shown = archive::locate(m_archiveAddress).text;
    } catch (const archive::ArchiveError&) {
    }
    const std::optional<QString> typed = dialogs().askText(
        this,
        QStringLiteral("使うアーカイブを入力してください：ファイルのパス、またはPostgreSQLサーバーのアドレス"
                       "（postgresql://…）。\r\n空にすると、いつもの場所に戻ります。パスワードはアドレスに"
                       "書かず、必要なときに入力してください。"),
        shown.startsWith(QLatin1String("postgres")) ? shown : QDir::toNativeSeparators(shown), false);
    if (!typed)
        return;
    // Trimmed, so an answer of spaces becomes empty and goes back to the usual place.
    QString address = typed->trimmed();
    archive::Location where;
    try {
        where = archive::locate(address);
    } catch (const archive::ArchiveError& e) {
        // A place that cannot be located is refused, and the archive in use stays as it was.
        dialogs().warning(this, QStringLiteral("このアドレスは使えません。\r\n%1").arg(e.text));
        return;
    }
    // A file typed relative to nothing the person can see is taken from the working folder.
    if (!address.isEmpty() && !where.server)
        address = QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(address)));
    m_archiveAddress = address;
    // The old password belonged to the earlier archive, so it is dropped.
    m_archivePassword.clear();
    ShowArchivePlace();
    ArchiveStateCheck();
}

void TFmMain::ChooseVersions(const QString& site, const QList<archive::Conflict>& conflicts) {
    // One writer serves every day asked about; a failure to open throws to the caller before any
    // list is shown.
    const std::unique_ptr<archive::Archive> writer = OpenArchive(true);
    const QStringList headings{QStringLiteral("版"),
                               QStringLiteral("取り込み"),
                               QStringLiteral("取り込み元"),
                               QStringLiteral("騒音 10分値"),
                               QStringLiteral("騒音 最大Lmax"),
                               QStringLiteral("振動 10分値"),
                               QStringLiteral("振動 最大Lmax"),
                               QStringLiteral("最後の時刻")};
    for (int i = 0; i < conflicts.size(); ++i) {
        const archive::Conflict& c = conflicts[i];
        // A version is what one import brought of the day: the one shown, and those that differ.
        struct Version {
            QString state, imported, source;
            std::optional<archive::DayFileFigures> s, v;
        };
        QList<Version> versions;
        for (const archive::ConflictVersion& f : c.versions) {
            auto same = std::find_if(versions.begin(), versions.end(), [&](const Version& v) {
                return v.state == f.state && v.imported == f.imported;
            });
            if (same == versions.end()) {
                versions.append({f.state, f.imported, f.source, std::nullopt, std::nullopt});
                same = versions.end() - 1;
            }
            if (f.name.endsWith(QLatin1String(".LAC"), Qt::CaseInsensitive))
                same->s = f.figures;
            else if (f.name.endsWith(QLatin1String(".LVC"), Qt::CaseInsensitive))
                same->v = f.figures;
        }
        // A stable sort brings the shown version to the top and keeps the others in the order they
        // came.
        std::stable_sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
            return a.state == u"shown" && b.state != u"shown";
        });
        QList<QStringList> rows;
        for (const Version& v : std::as_const(versions)) {
            const QDateTime imported = QDateTime::fromString(v.imported, Qt::ISODate);
            // A version without that file shows （同じ）; one with it shows measured/entries.
            auto entries = [](const std::optional<archive::DayFileFigures>& f) {
                return f ? QStringLiteral("%1/%2").arg(f->measured).arg(f->entries)
                         : QStringLiteral("（同じ）");
            };
            auto lmax = [](const std::optional<archive::DayFileFigures>& f) {
                return f ? f->highestLmax : QString();
            };
            // The last time is the greater lastEntry of the version's two files, compared as text.
            QString last;
            for (const auto& f : {v.s, v.v})
                if (f && f->lastEntry > last)
                    last = f->lastEntry;
            rows.append({v.state == u"shown" ? QStringLiteral("表示中") : QStringLiteral("異なる版"),
                         imported.isValid()
                             ? imported.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                             : v.imported,
                         v.source, entries(v.s), lmax(v.s), entries(v.v), lmax(v.v), last});
        }
        // The title gives the day and its place in the list, e.g. the second of five conflicts
        // gives 2/5.
        const std::optional<int> chosen = dialogs().chooseRow(
            this,
            QStringLiteral("表示する版 %1（%2/%3日）").arg(dayShown(c.day)).arg(i + 1).arg(conflicts.size()),
            headings, rows);
        // Closing the list stops here: days already chosen keep their choice, this day and later
        // ones stay as they are.
        if (!chosen)
            return;
        // Passes whether the chosen row is a version other than the shown one; choosing the shown
        // row passes false.
        writer->resolve(site, c.day, versions[*chosen].state != u"shown");
    }
}

// ---- the measurement record ----

void TFmMain::closeEvent(QCloseEvent* event) {
    // TabRecord is checked because the page may not exist yet when the window closes.
    if (TabRecord && TabRecord->Dirty()) {
        const moravel::widgets::Answer a = dialogs().askYesNoCancel(
            this,
            QStringLiteral("%1 の測定記録の変更が保存されていません。保存しますか？").arg(TabRecord->Site()));
        // Cancel, or Yes with a save that fails, keeps the window open; No closes it and drops the
        // changes.
        if (a == moravel::widgets::Answer::Cancel || (a == moravel::widgets::Answer::Yes && !RecordSave())) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

QString TFmMain::DayShown() const {
    // Month mode takes the first day of its period from the start combo.
    const int i = RbDateMMode->isChecked() ? CbDateListStart->currentIndex() : CbDateList->currentIndex();
    // The bounds check covers an empty combo, whose index is -1.
    return i >= 0 && i < DateNumList.size() ? DateNumList[i] : QString();
}

void TFmMain::RecordRefresh() {
    // Nothing is read unless the record page is the tab shown.
    if (!TabRecord || TabControl1->currentWidget() != TabRecord)
        return;
    const QString day = DayShown();
    // The same site and day already shown are left alone, so nothing typed on the page is
    // replaced.
    if (!TabRecord->Site().isEmpty() && TabRecord->Site() == m_archiveSite && TabRecord->Day() == day)
        return;
    // What was typed for another site or day is kept or dropped as the person says.
    if (!TabRecord->Site().isEmpty() && TabRecord->Dirty() &&
        dialogs().askYesNo(this, QStringLiteral("%1 の測定記録の変更が保存されていません。保存しますか？")
                                     .arg(TabRecord->Site())) == moravel::widgets::Answer::Yes &&
        !RecordSave())
        return;
    // Without an archived site the page is cleared, with one of two messages depending on whether
    // a card is open.
    if (m_archiveSite.isEmpty()) {
        TabRecord->Clear(
            m_cardFolder.isEmpty()
                ? QStringLiteral("「アーカイブを開く」で現場を開くと、その現場の測定記録を入力できます。")
                : QStringLiteral("測定記録はアーカイブの現場に付けます。カードを「アーカイブに取り込む」で"
                                 "取り込み、「アーカイブを開く」で現場を開いてください。"));
        return;
    }
    try {
        const std::unique_ptr<archive::Archive> store = OpenArchive(false);
        // The record is read afresh from the archive on each change of site or day.
        TabRecord->Show(m_archiveSite, archive::readRecord(*store, m_archiveSite), day, DateNumList);
    } catch (const archive::ArchiveError& e) {
        TabRecord->Clear(QStringLiteral("測定記録を読めません：%1").arg(e.text));
    }
}

bool TFmMain::RecordSave() {
    const QString site = TabRecord->Site();
    // With no site on the page there is nothing to keep, and callers treat false as a failed save.
    if (site.isEmpty())
        return false;
    QString problem;
    const QList<archive::RecordChange> changes = TabRecord->Changes(&problem);
    // A change the page cannot accept stops the save before the archive is opened.
    if (!problem.isEmpty()) {
        dialogs().warning(this, QStringLiteral("測定記録を保存できません。\r\n%1").arg(problem));
        return false;
    }
    if (changes.isEmpty()) {
        dialogs().information(this, QStringLiteral("測定記録に変更はありません。"));
        // Nothing to save counts as success, so closing or moving on goes ahead.
        return true;
    }
    int kept = 0;
    archive::MeasurementRecord record;
    try {
        const std::unique_ptr<archive::Archive> store = OpenArchive(true);
        // changeRecord returns how many changes were kept; the record is then read back so the
        // page shows what the archive now holds.
        kept = archive::changeRecord(*store, site, changes);
        record = archive::readRecord(*store, site);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("測定記録を保存できませんでした。\r\n%1").arg(e.text));
        return false;
    }
    // The measured days are given only where the page's site is the one open; another site gets an
    // empty list.
    TabRecord->Show(site, record, TabRecord->Day(), site == m_archiveSite ? DateNumList : QStringList());
    dialogs().information(this, QStringLiteral("測定記録を保存しました（%1件）。").arg(kept));
    return true;
}

void TFmMain::RecordHistory() {
    const QString site = TabRecord->Site();
    if (site.isEmpty())
        return;
    QList<archive::RecordValue> history;
    try {
        // The archive opened here lives only for this call.
        history = archive::recordHistory(*OpenArchive(false), site);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("測定記録の履歴を読めません。\r\n%1").arg(e.text));
        return;
    }
    if (history.isEmpty()) {
        dialogs().information(this, QStringLiteral("この現場の測定記録はまだありません。"));
        return;
    }
    QList<QStringList> rows;
    // The newest first.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        const archive::RecordChange& c = it->change;
        // The label is the item key unless the part's item list names it.
        QString label = c.item;
        for (const archive::RecordItem& item : archive::recordItems(c.part))
            if (QLatin1String(item.key) == c.item)
                label = QString::fromUtf8(item.label);
        const QDateTime at = QDateTime::fromString(it->at, Qt::ISODate);
        // Times are shown with seconds in local time, or as stored if they do not parse; an empty
        // value shows （消去）.
        rows.append({at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : it->at,
                     it->by,
                     c.part == archive::RecordPart::Site  ? QStringLiteral("現場")
                     : c.part == archive::RecordPart::Day ? QStringLiteral("日")
                                                          : QStringLiteral("校正確認"),
                     dayShown(c.day), label, c.value.isEmpty() ? QStringLiteral("（消去）") : c.value});
    }
    dialogs().showRows(this, QStringLiteral("測定記録の履歴：%1").arg(site),
                       {QStringLiteral("日時"), QStringLiteral("変更者"), QStringLiteral("区分"),
                        QStringLiteral("日"), QStringLiteral("項目"), QStringLiteral("値")},
                       rows);
}

void TFmMain::PeriodReportClick() {
    if (m_archiveSite.isEmpty()) {
        dialogs().information(this, QStringLiteral("期間報告書はアーカイブの現場から作ります。"
                                                   "「アーカイブを開く」で現場を開いてください。"));
        return;
    }
    const bool month = RbDateMMode->isChecked();
    // Month mode takes the period's start and stop; day mode takes the day shown twice; value()
    // gives an empty string for an index out of range.
    const QString first = month ? DateNumList.value(CbDateListStart->currentIndex()) : DayShown();
    const QString last = month ? DateNumList.value(CbDateListStop->currentIndex()) : DayShown();
    // Days are compared as text, which orders these eight-digit days as numbers; an empty or
    // reversed period does nothing.
    if (first.isEmpty() || last.isEmpty() || last < first)
        return;
    const QString site = m_archiveSite;
    // Asked only where the record page holds this site with changes; Yes with a failed save stops
    // the report.
    if (TabRecord->Site() == site && TabRecord->Dirty() &&
        dialogs().askYesNo(this, QStringLiteral("測定記録の変更が保存されていません。保存してから期間報告書を"
                                                "作りますか？")) == moravel::widgets::Answer::Yes &&
        !RecordSave())
        return;
    // Judged as the page 集計 judges: the window's time window and levels, the page's methods.
    const moravel::data::DisplayChoices choices = ChoicesNow();
    moravel::data::Compliance judging;
    judging.window = choices.selection.window;
    judging.sLevel = choices.sStat;
    judging.vLevel = choices.vStat;
    judging.sMethod = TabItem5->MethodS();
    judging.vMethod = TabItem5->MethodV();
    // Its options are those of the command line, whose period takes whole hours.
    if (judging.window.start % 60 != 0 || judging.window.stop % 60 != 0) {
        dialogs().warning(this, QStringLiteral("期間報告書の時間帯は正時で指定してください。"));
        return;
    }
    // The file is chosen before anything is read, so a cancel here costs no work.
    const std::optional<QString> chosen =
        fileToWrite(this, QStringLiteral("期間報告書_%1_%2.pdf").arg(first, last));
    if (!chosen)
        return;
    const QString file = *chosen;

    // The record and the files the report stands on, then the days read beside this thread.
    archive::MeasurementRecord record;
    moravel::report::Provenance provenance;
    try {
        const std::unique_ptr<archive::Archive> store = OpenArchive(false);
        record = archive::readRecord(*store, site);
        // The files the period stands on, as the archive lists them.
        provenance.files = moravel::report::shownPeriodFiles(*store, site, first, last);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("期間報告書を作れません。\r\n%1").arg(e.text));
        return;
    }
    provenance.program = moravel::report::programName();
    provenance.selection = QStringLiteral("period %1 %2").arg(first, last);
    provenance.timeWindow =
        moravel::minuteOfDayText(judging.window.start) + u'-' + moravel::minuteOfDayText(judging.window.stop);
    provenance.options = moravel::report::periodOptions(first, last, judging);
    // Only names ending exactly in .LAC or .LVC go into the listing.
    for (const moravel::report::Provenance::File& f : std::as_const(provenance.files))
        if (f.name.endsWith(QLatin1String(".LAC")) || f.name.endsWith(QLatin1String(".LVC")))
            provenance.listing.append(f.name);
    // Three states: absent, read or unreadable; the lines are read only to test that the file
    // reads, and the result is not kept.
    provenance.settingsFile = QStringLiteral("absent");
    // With an archived site open, m_cardFolder is its private copy.
    const moravel::data::CardSource folderSource(m_cardFolder);
    if (folderSource.holdsFile(QStringLiteral("MORVEL.TXT"))) {
        try {
            folderSource.lines(QStringLiteral("MORVEL.TXT"));
            provenance.settingsFile = QStringLiteral("read");
        } catch (const moravel::DataError&) {
            provenance.settingsFile = QStringLiteral("unreadable");
        }
    }
    provenance.site = site;
    provenance.record = moravel::report::recordProvenance(record, first, last);
    QStringList stems;
    // The days of the period, both ends included, in the order of DateNumList.
    for (const QString& d : std::as_const(DateNumList))
        if (d >= first && d <= last)
            stems.append(d);
    moravel::data::YearInputs in;
    const auto read = DaysReader(stems);
    const Ended ended =
        besideWithProgress(this, QStringLiteral("期間報告書"), QStringLiteral("読み込んだ期間"),
                           [&](const std::function<void(int, int)>& step) {
                               // The read cannot stop midway (its stop function always answers
                               // false); a cancel is seen at step(0, 1) before it or at step(1, 1)
                               // after it, and the report is then dropped.
                               step(0, 1);
                               in = read([] { return false; });
                               step(1, 1);
                           });
    if (ended.cancelled)
        return;
    // A failed read or any damaged day stops the report, naming the failure or the damaged days.
    if (!ended.failure.isEmpty() || !in.damaged.isEmpty()) {
        dialogs().warning(this,
                          QStringLiteral("期間報告書を作れません。\r\n%1")
                              .arg(ended.failure.isEmpty()
                                       ? QStringLiteral("読み込めない日があります：") + in.damaged.join(u'、')
                                       : ended.failure));
        return;
    }
    try {
        // The report is judged from the read records, the choices above and the site's record,
        // then drawn page by page into the PDF with its provenance.
        const moravel::report::PeriodReport r =
            moravel::report::periodReport(site, first, last, in.records, judging, record);
        const moravel::report::PeriodPages pages(r);
        moravel::report::writeReportPdf(
            file, pages.count(), [&](QPainter& p, int i) { pages.draw(p, i); }, provenance,
            QStringLiteral("期間報告書"));
    } catch (const moravel::DataError& e) {
        dialogs().warning(this, QStringLiteral("期間報告書を保存できませんでした。\r\n%1").arg(e.text()));
        return;
    }
    dialogs().information(
        this, QStringLiteral("期間報告書を保存しました。\r\n%1").arg(QDir::toNativeSeparators(file)));
}

namespace {

// Asks whether to keep what the page 測定記録 changes before the record is read or written as a
// whole; false where the person wants to stop.
bool recordKeptFirst(TFmMain* main) {
    // With nothing changed the caller goes on without a question.
    if (!main->TabRecord->Dirty())
        return true;
    const moravel::widgets::Answer a = dialogs().askYesNoCancel(
        main, QStringLiteral("%1 の測定記録の変更が保存されていません。保存しますか？")
                  .arg(main->TabRecord->Site()));
    // No goes on without keeping the changes, Yes goes on only if the save succeeds, Cancel stops.
    return a == moravel::widgets::Answer::No || (a == moravel::widgets::Answer::Yes && main->RecordSave());
}

} // namespace

void TFmMain::RecordCsvSave() {
    const QString site = TabRecord->Site();
    // The record is kept first because the CSV is read from the archive, not from the page.
    if (site.isEmpty() || DateNumList.isEmpty() || !recordKeptFirst(this))
        return;
    // The CSV covers every measured day of the open site, first to last.
    const QString first = DateNumList.first();
    const QString last = DateNumList.last();
    const std::optional<QString> chosen =
        fileToWrite(this, QStringLiteral("測定記録_%1_%2.csv").arg(first, last));
    if (!chosen)
        return;
    const QString file = *chosen;
    try {
        const archive::MeasurementRecord record = archive::readRecord(*OpenArchive(false), site);
        // A failure to write the file is a DataError, caught apart from a failure to read the
        // archive.
        moravel::platform::writeFileAtomically(file, archive::recordDaysCsv(record, first, last));
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("測定記録を読めません。\r\n%1").arg(e.text));
        return;
    } catch (const moravel::DataError& e) {
        dialogs().warning(this, QStringLiteral("CSVファイルを保存できませんでした。\r\n%1").arg(e.text()));
        return;
    }
    dialogs().information(
        this,
        QStringLiteral("測定記録をCSVファイルに保存しました。\r\n%1").arg(QDir::toNativeSeparators(file)));
}

void TFmMain::RecordCsvRead() {
    const QString site = TabRecord->Site();
    if (site.isEmpty() || !recordKeptFirst(this))
        return;
    const std::optional<QString> folder =
        dialogs().chooseDirectory(this, QStringLiteral("ディレクトリ指定"),
                                  moravel::widgets::startFolder(moravel::widgets::FolderUse::Save));
    if (!folder)
        return;
    moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Save, *folder);
    // Readable files named *.csv or *.CSV, sorted by name.
    const QFileInfoList files = QDir(*folder).entryInfoList(
        {QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty()) {
        dialogs().information(this, QStringLiteral("このフォルダーにCSVファイルがありません。\r\n%1")
                                        .arg(QDir::toNativeSeparators(*folder)));
        return;
    }
    QList<QStringList> rows;
    // One row a file: name, size in bytes and time last modified.
    for (const QFileInfo& f : files)
        rows.append({f.fileName(), QStringLiteral("%1 バイト").arg(f.size()),
                     f.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"))});
    const std::optional<int> chosen = dialogs().chooseRow(
        this, QStringLiteral("測定記録のCSVファイル"),
        {QStringLiteral("ファイル"), QStringLiteral("大きさ"), QStringLiteral("更新日時")}, rows);
    if (!chosen)
        return;
    const QString path = files[*chosen].filePath();
    int kept = 0;
    archive::MeasurementRecord record;
    try {
        // The file is parsed before the archive is opened for writing, so a file with a mistake
        // changes nothing.
        const QList<archive::RecordChange> changes =
            archive::recordChangesFromCsv(moravel::platform::readBytes(path));
        const std::unique_ptr<archive::Archive> store = OpenArchive(true);
        kept = archive::changeRecord(*store, site, changes);
        record = archive::readRecord(*store, site);
    } catch (const moravel::DataError& e) {
        dialogs().warning(this,
                          QStringLiteral("CSVファイルを読み込めません。何も変更していません。\r\n%1\r\n%2")
                              .arg(QDir::toNativeSeparators(path), e.text()));
        return;
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this,
                          QStringLiteral("CSVファイルを読み込めません。何も変更していません。\r\n%1\r\n%2")
                              .arg(QDir::toNativeSeparators(path), e.text));
        return;
    }
    // The page is shown again from the record as the archive now holds it.
    TabRecord->Show(site, record, TabRecord->Day(), site == m_archiveSite ? DateNumList : QStringList());
    dialogs().information(this,
                          QStringLiteral("測定記録をCSVファイルから読み込みました（%1件）。").arg(kept));
}
