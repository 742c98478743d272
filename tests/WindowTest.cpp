#include "WindowTest.h"
#include "platform/TextFile.h"

#include "widgets/Dialogs.h"

#include "widgets/Background.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace moravel::test {

bool settled(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (moravel::widgets::Background::running() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    QCoreApplication::processEvents();
    return moravel::widgets::Background::running() == 0;
}

void MainWindowTest::SetUp() {
    ASSERT_TRUE(tmp.isValid());
    dialogs.install();
    // A run of the program remembers its pickers' last folders; each test is a run of its own.
    moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Card, QString());
    moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Save, QString());
    windows = moravel::app::createWindows();
    main = windows.main.get();
    main->show();
}

void MainWindowTest::TearDown() {
    EXPECT_TRUE(dialogs.unanswered().isEmpty())
        << "boxes without an answer: " << dialogs.unanswered().join(u" | ").toStdString();
    EXPECT_EQ(dialogs.pendingAnswers(), 0u) << "answers left over";
    windows = moravel::app::Windows();
    // The work the windows left beside their thread ends before the test's files go and before the
    // program ends: a thread still reading when the process ends brings Wine down (a card that
    // stalls for ever is given a while, then left).
    settled(20000);
}

QString MainWindowTest::makeCard(const moravel::tools::SampleCardOptions& options, const QString& name) {
    const QString dir = tmp.filePath(name);
    moravel::tools::writeSampleCard(dir, options);
    return dir;
}

void MainWindowTest::chooseDirectory(const QString& dir) {
    dialogs.chooseFolder(dir);
    main->BtSelectDir->click();
}

void MainWindowTest::choosePeriod(int first, int last) {
    main->RbDateMMode->setChecked(true);
    main->CbDateListStart->setCurrentIndex(first);
    main->CbDateListStop->setCurrentIndex(last);
}

void MainWindowTest::damageDayFile(const QString& path) {
    QStringList lines = moravel::platform::readLines(path);
    lines[16] = QStringLiteral("x");
    moravel::test::writeDeviceFile(path, lines);
}

} // namespace moravel::test
