/*
 * Shows a folder's subfolders in a dialog and returns the folder typed into or selected in its
 * path field. Each listing and each final check runs on a detached thread and comes back as a
 * callback posted to the shared Mailbox. Every listing carries a number from m_request and every
 * check a number from m_check, so a late answer about a folder no longer shown, or a check already
 * settled, is ignored. Two single-shot timers keep the dialog from waiting: m_slow puts up a
 * notice when a listing is late, and m_slowCheck accepts the path unchecked.
 */
#include "widgets/FolderPicker.h"

#include "platform/Folders.h"
#include "platform/Volume.h"
#include "widgets/Background.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

namespace moravel::widgets {

namespace {

// Reading a folder that takes longer than this is said to the person.
constexpr int SlowMs = 3000;
// A path typed or selected is checked before the picker closes; one that does not answer in this
// time is taken as it is (the person chose it).
constexpr int CheckMs = 2000;

// Role under which each place item keeps its full path, apart from the label it shows.
const int PathRole = Qt::UserRole + 1;

QString loadingText() {
    return QStringLiteral("読み込み中…");
}
QString slowText() {
    return QStringLiteral("このフォルダーは応答しません。");
}

// Drops trailing slashes but keeps a lone "/": "/media/card//" becomes "/media/card", and "/"
// stays "/".
QString withoutSeparator(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Orders by the locale's collation, the same comparison added uses to find where a late name
// belongs.
void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
}

} // namespace

FolderPicker::FolderPicker(QWidget* owner, const QString& caption, const QString& start)
    : QDialog(owner), m_mailbox(std::make_shared<Mailbox>(this)) {
    setObjectName(QStringLiteral("FolderPicker"));
    setWindowTitle(caption);
    resize(760, 460);

    auto* pathLabel = new QLabel(QStringLiteral("フォルダー:"), this);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("FolderPath"));
    pathLabel->setBuddy(m_path);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("Up"));
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_up->setToolTip(QStringLiteral("上のフォルダーへ"));
    m_up->setAccessibleName(QStringLiteral("上のフォルダーへ"));
    auto* top = new QHBoxLayout;
    top->addWidget(pathLabel);
    top->addWidget(m_path, 1);
    top->addWidget(m_up);

    m_places = new QListWidget(this);
    m_places->setObjectName(QStringLiteral("Places"));
    m_places->setMaximumWidth(200);
    auto addPlace = [this](const QString& text, const QString& path) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), text, m_places);
        item->setData(PathRole, path);
        item->setToolTip(path);
    };
    addPlace(QStringLiteral("ホーム"), QDir::homePath());
    // The root gets its own place only where the root path is "/" (Qt gives a drive such as "C:/"
    // on Windows).
    if (QDir::rootPath() == QLatin1String("/"))
        addPlace(QStringLiteral("/"), QStringLiteral("/"));
    for (const platform::CardPlace& place : platform::cardPlaces())
        addPlace(place.label, place.path);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Folders"));
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_places);
    middle->addWidget(m_list, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_choose = new QPushButton(QStringLiteral("選択"), this);
    m_choose->setObjectName(QStringLiteral("Choose"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Return in the path field chooses; Return in a list opens the folder; no button is the default.
    for (QPushButton* button : {m_choose, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_choose);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_path, &QLineEdit::returnPressed, this, &FolderPicker::accept);
    connect(m_choose, &QPushButton::clicked, this, &FolderPicker::accept);
    connect(cancel, &QPushButton::clicked, this, &FolderPicker::reject);
    // At "/" the parent is "/" again, so the button does nothing there; it is also disabled there.
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (m_folder != QLatin1String("/"))
            showFolder(QFileInfo(m_folder).path());
    });
    connect(m_places, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFolder(item->data(PathRole).toString()); });
    connect(m_places, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(item->data(PathRole).toString()); });
    // Selecting a subfolder writes its full path into the field, so 選択 returns that subfolder and
    // not the folder shown. The item is null while the list is being cleared.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_path->setText(
                QDir::toNativeSeparators(withoutSeparator(QDir(m_folder).filePath(item->text()))));
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(QDir(m_folder).filePath(item->text())); });
    m_slow.setSingleShot(true);
    connect(&m_slow, &QTimer::timeout, this, [this] { setStatus(slowText()); });
    m_slowCheck.setSingleShot(true);
    connect(&m_slowCheck, &QTimer::timeout, this, [this] {
        // The chosen path does not answer: it is the person's choice all the same.
        m_chosen = m_checking;
        m_checking.clear();
        QDialog::accept();
    });

    setTabOrder(m_path, m_up);
    setTabOrder(m_up, m_places);
    setTabOrder(m_places, m_list);
    setTabOrder(m_list, m_choose);
    setTabOrder(m_choose, cancel);
    m_path->setFocus();
    // With no start, the listing begins at the process's current directory.
    showFolder(start.isEmpty() ? QDir::currentPath() : start);
}

FolderPicker::~FolderPicker() {
    // A reading thread may outlive the picker (it waits on a volume that does not answer): what it
    // hands in later is dropped.
    m_mailbox->close();
}

void FolderPicker::setStatus(const QString& text) {
    m_status->setText(text);
}

void FolderPicker::showFolder(const QString& folder) {
    // A relative folder is resolved against the folder shown now, so "../x" from "/media/card"
    // shows "/media/x".
    m_folder = withoutSeparator(QDir::cleanPath(QDir(m_folder).absoluteFilePath(folder)));
    m_path->setText(QDir::toNativeSeparators(m_folder));
    m_path->selectAll();
    m_list->clear();
    m_up->setEnabled(m_folder != QLatin1String("/"));
    setStatus(loadingText());
    m_slow.start(SlowMs);
    // Numbers this listing; each later showFolder raises the count, so if A is request 1 and B is
    // request 2, A's late results are ignored.
    const quint64 request = ++m_request;
    // The thread uses the picker pointer only inside callbacks it posts to the mailbox, never
    // directly.
    std::thread([mailbox = m_mailbox, picker = this, folder = m_folder, request] {
        platform::FolderListing listing = platform::listFolders(folder);
        mailbox->post(
            [picker, request, listing] { picker->listed(request, listing.folders, listing.error); });
        // Links and untyped entries are asked one by one, after the rest is shown.
        for (const QString& name : listing.unsure)
            if (platform::isFolder(folder + QLatin1Char('/') + name))
                mailbox->post([picker, request, name] { picker->added(request, name); });
    }).detach();
}

void FolderPicker::listed(quint64 request, const QStringList& folders, const QString& error) {
    if (request != m_request)
        return;
    // Stopping the timer keeps the notice for an unresponsive folder from appearing after the list
    // is shown.
    m_slow.stop();
    QStringList names = folders;
    sortNames(names);
    for (const QString& name : names)
        new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), name, m_list);
    if (!error.isEmpty())
        setStatus(QStringLiteral("このフォルダーを読み込めません：%1").arg(error));
    else if (m_status->text() == loadingText() || m_status->text() == slowText())
        setStatus(QString());
    emit folderListed();
}

void FolderPicker::added(quint64 request, const QString& name) {
    if (request != m_request)
        return;
    // Linear insertion keeps the list sorted: with [A, C] shown, B goes in at row 1.
    int row = 0;
    while (row < m_list->count() && QString::localeAwareCompare(m_list->item(row)->text(), name) < 0)
        ++row;
    m_list->insertItem(row, new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), name));
}

QString FolderPicker::target() const {
    // Native separators are turned back into "/" before "~" is expanded, so "~\music" also works
    // on Windows.
    QString typed = QDir::fromNativeSeparators(m_path->text().trimmed());
    if (typed.isEmpty())
        return QString();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    // A relative path is taken from the folder shown: "DCIM/../x" typed in "/media/card" gives
    // "/media/card/x".
    return withoutSeparator(QDir::cleanPath(QDir(m_folder).absoluteFilePath(typed)));
}

void FolderPicker::accept() {
    const QString path = target();
    // An empty field chooses nothing. While a check runs, another Return or click is ignored, so
    // only one check is started.
    if (path.isEmpty() || !m_checking.isEmpty())
        return;
    m_checking = path;
    // If the check has not answered after CheckMs, the timer accepts m_checking as it stands.
    m_slowCheck.start(CheckMs);
    const quint64 request = ++m_check;
    std::thread([mailbox = m_mailbox, picker = this, path, request] {
        const bool folder = platform::isFolder(path);
        mailbox->post([picker, request, path, folder] { picker->checked(request, path, folder); });
    }).detach();
}

void FolderPicker::checked(quint64 request, const QString& path, bool folder) {
    // After a timeout has accepted, m_checking is empty, so the late answer no longer matches and
    // is dropped.
    if (request != m_check || m_checking != path)
        return;
    m_slowCheck.stop();
    m_checking.clear();
    // A path that is not a folder leaves the picker open with a message, so the person can correct
    // it.
    if (!folder) {
        setStatus(QStringLiteral("フォルダーが見つかりません：%1").arg(path));
        return;
    }
    m_chosen = path;
    QDialog::accept();
}

} // namespace moravel::widgets
