// The captions a desktop shows: on X11 the window titles are exactly the program's texts, without
// the application's name appended. Run under xvfb-run on the xcb platform.
#include "WindowTest.h"

#include "Volumes.h"
#include "export/CSVConvert.h"
#include "report/PrintForm.h"
#include "widgets/Dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// The title the X server holds for a window.
QString x11Title(QWidget* window) {
    // xprop is asked for the _NET_WM_NAME property of the window's native id; on failure the
    // returned text carries the tool's own output, so the failing EXPECT_EQ shows why the title
    // could not be read.
    QString out;
    if (!moravel::test::runCommand("xprop", {"-id", QString::number(window->winId()), "_NET_WM_NAME"}, &out))
        return QStringLiteral("(xprop failed: %1)").arg(out);
    // xprop prints the property as its name and type, then = "text". The title is what lies
    // between the first and the last quote, so a quote inside the title survives; output with no
    // quote at all is returned whole.
    const qsizetype quote = out.indexOf(u'"');
    return quote < 0 ? out : out.mid(quote + 1, out.lastIndexOf(u'"') - quote - 1);
}

} // namespace

using Captions = moravel::test::MainWindowTest;

TEST_F(Captions, AreThePrograms) {
    // Other platforms, such as offscreen, have no X server to ask, so the test skips there instead
    // of failing.
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "the window titles of a desktop are seen on X11 only (platform: "
                     << QGuiApplication::platformName().toStdString() << ")";
    // xprop can only read the title of a window the X server has mapped, so the test waits for the
    // exposure first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(x11Title(main), QStringLiteral("もらべる"));
    chooseDirectory(makeCard(moravel::test::cardOptions(2)));
    // The title set while loading is handed to the X server from the event loop, so events are run
    // before xprop reads it.
    QCoreApplication::processEvents();
    // After a card is loaded, the date shown follows the program's name after " - ", here the
    // card's first day.
    EXPECT_EQ(x11Title(main), QStringLiteral("もらべる - 2021年03月01日"));
    const struct {
        moravel::widgets::BoxKind kind;
        QString caption;
    } boxes[] = {{moravel::widgets::BoxKind::Information, QStringLiteral("もらべる")},
                 {moravel::widgets::BoxKind::YesNoCancel, QStringLiteral("確認")},
                 {moravel::widgets::BoxKind::Warning, QStringLiteral("警告")}};
    // Each box kind has its own caption; only the Information box keeps the program's name.
    for (const auto& b : boxes) {
        const auto box = moravel::widgets::makeMessageBox(b.kind, main, QStringLiteral("保存完了しました"));
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_EQ(x11Title(box.get()), b.caption);
    }
    main->BtPrintGraph->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->FmPrint));
    EXPECT_EQ(x11Title(main->FmPrint), QStringLiteral("印刷"));
    main->FmPrint->close();
}
