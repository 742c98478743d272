// The main window's side of the archive: the open card taken in.
#include "app/MainForm.h"
#include "archive/Archive.h"
#include "common/Errors.h"
#include "data/ItemsPage.h"
#include "platform/Version.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace {

using moravel::widgets::dialogs;
namespace archive = moravel::archive;

// Thrown from the import's progress where the person cancelled: the import's transaction is rolled
// back as for any failure.
struct Cancelled {};

QString importedText(const archive::ImportReport& r, const QString& archiveName) {
    QStringList lines;
    const bool nothing = archive::nothingNew(r);
    lines.append(
        nothing ? QStringLiteral("新しいデータはありません。カードのファイルはすべてアーカイブにあります。")
        : r.conflictDays.isEmpty()
            ? QStringLiteral("カードをアーカイブに取り込みました。")
            : QStringLiteral("カードをアーカイブに取り込みました。競合する日があります。"));
    lines.append(QStringLiteral("アーカイブ：%1").arg(archiveName));
    lines.append(
        QStringLiteral("現場：%1%2").arg(r.site, r.siteCreated ? QStringLiteral("（新規）") : QString()));
    if (nothing)
        return lines.join(QStringLiteral("\r\n"));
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
    for (const QString& d : r.damagedDays)
        lines.append(QStringLiteral("読み込めない日（そのまま保存）：%1").arg(d));
    for (const QString& m : r.misnamed)
        lines.append(QStringLiteral("別の日付の行：%1").arg(m));
    days("競合する日", r.conflictDays);
    if (!r.conflictDays.isEmpty())
        lines.append(QStringLiteral("競合する日はアーカイブにある日と内容が異なります。両方の版を保存し、"
                                    "アーカイブにあった版をそのまま表示します。"));
    return lines.join(QStringLiteral("\r\n"));
}

// The item page's line of what the archive holds of a card; nothing where it cannot be told.
QString archiveStateText(const archive::Location& where, const QString& folder) {
    try {
        const auto store = archive::Archive::open(where, false, false);
        const archive::Archive::CardState state = store->cardState(folder);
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
    TabItem1->ShowArchiveState(QString());
    m_archiveCheck.cancel();
    const QString folder = QDir::fromNativeSeparators(EdSelectDir->text());
    archive::Location where;
    try {
        where = archive::locate(QString());
    } catch (const archive::ArchiveError&) {
        return;
    }
    // A user who keeps no archive is told nothing.
    if (folder.isEmpty() || (!where.server && !QFileInfo::exists(where.text)))
        return;
    m_archiveCheck.run<QString>([where, folder] { return archiveStateText(where, folder); },
                                [this](QString& text) { TabItem1->ShowArchiveState(text); });
}

void TFmMain::BtArchiveImportClick() {
    const QString folder = QDir::fromNativeSeparators(EdSelectDir->text());
    if (folder.isEmpty())
        return;
    // A card that names no site is named on the settings page first: the window has no --site.
    if (archive::siteNameOfCard(folder).isEmpty()) {
        dialogs().information(this, QStringLiteral("カードに現場名、測定場所、測定位置がありません。"
                                                   "測定項目設定で登録してから取り込んでください。"));
        return;
    }
    std::unique_ptr<archive::Archive> store;
    try {
        store = archive::Archive::open(archive::locate(QString()), true, true);
    } catch (const archive::ArchiveError& e) {
        dialogs().warning(this, QStringLiteral("アーカイブを開けません。\r\n%1").arg(e.text));
        return;
    }

    // The import runs on a thread of its own; each day done waits until this thread has shown it and
    // asked the box whether the person cancelled, so that a cancel stops the import at that day.
    std::atomic<bool> stop{false};
    std::optional<archive::ImportReport> report;
    QString failure;
    bool cancelled = false;
    QEventLoop loop;
    dialogs().progressCancellable(this, QStringLiteral("アーカイブに取り込む"));
    std::thread worker([&] {
        try {
            report = store->importCard(
                folder, QString(), moravel::platform::versionText(), [&](int done, int total) {
                    QMetaObject::invokeMethod(
                        &loop,
                        [&, done, total] {
                            dialogs().progressOf(QStringLiteral("取り込んだ日数"), done, total);
                            if (dialogs().progressCancelled())
                                stop = true;
                        },
                        Qt::BlockingQueuedConnection);
                    if (stop)
                        throw Cancelled{};
                });
        } catch (const Cancelled&) {
            cancelled = true;
        } catch (const archive::ArchiveError& e) {
            failure = e.text;
        } catch (const moravel::DataError& e) {
            failure = e.text();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    dialogs().progressFinish();
    ArchiveStateCheck();

    if (cancelled) {
        dialogs().information(this,
                              QStringLiteral("取り込みを中止しました。アーカイブは取り込む前のままです。"));
    } else if (!failure.isEmpty()) {
        dialogs().warning(
            this, QStringLiteral("カードを取り込めませんでした。アーカイブは取り込む前のままです。\r\n%1")
                      .arg(failure));
    } else if (report->conflictDays.isEmpty()) {
        dialogs().information(this, importedText(*report, store->name()));
    } else {
        dialogs().warning(this, importedText(*report, store->name()));
    }
}
