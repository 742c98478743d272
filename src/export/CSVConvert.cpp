/*
 * The CSV conversion dialog: the user picks a save folder and, in day mode, may choose bulk
 * conversion, then starts the run. BtConvertStartClick takes the request from the Inputs callback,
 * adds the folder and the bulk choice, and calls runConversion with callbacks that pass its
 * questions, messages and progress to dialogs(). flag keeps the last run's success and starts true
 * in FormCreate.
 */
#include "export/CSVConvert.h"

#include "common/DateText.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using moravel::widgets::Answer;
using moravel::widgets::dialogs;
using moravel::widgets::guarded;
using moravel::widgets::make;
using moravel::widgets::makeButton;
using moravel::widgets::makeLabel;

TFmCSVConvert::TFmCSVConvert(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("FmCSVConvert"));
    setWindowTitle(QStringLiteral("CSV変換保存"));
    setFixedSize(319, 123);
    setWindowModality(Qt::ApplicationModal);
    Label2 = makeLabel(this, "Label2", QStringLiteral("ファイルの保存先"), QRect(26, 16, 200, 20), 13);
    EdSaveDirectory = make<QLineEdit>(this, "EdSaveDirectory", QRect(26, 40, 223, 25));
    // Read-only: the folder can change only through the "..." button.
    EdSaveDirectory->setReadOnly(true);
    BtDirSettings = makeButton(this, "BtDirSettings", QStringLiteral("..."), QRect(256, 40, 25, 25), 13);
    DModeConvert = make<QCheckBox>(this, "DModeConvert", QRect(24, 80, 153, 19));
    DModeConvert->setText(QStringLiteral("一括CSVデータ変換"));
    BtConvertStart =
        makeButton(this, "BtConvertStart", QStringLiteral("変換開始"), QRect(200, 80, 81, 25), 13);
    connect(BtDirSettings, &QPushButton::clicked, this, [this] { guarded([&] { BtDirSettingsClick(); }); });
    connect(BtConvertStart, &QPushButton::clicked, this, [this] { guarded([&] { BtConvertStartClick(); }); });
    FormCreate();
}

void TFmCSVConvert::FormCreate() {
    flag = true;
}

void TFmCSVConvert::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show the system causes, such as restoring the window, leaves the bulk box as it was; only
    // a show the program asks for resets it.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

// The bulk box starts unchecked on every show and is hidden when Inputs reports month mode;
// without Inputs it stays visible.
void TFmCSVConvert::FormShow() {
    DModeConvert->setVisible(true);
    DModeConvert->setChecked(false);
    if (Inputs && !Inputs().dayMode)
        DModeConvert->setVisible(false);
}

void TFmCSVConvert::BtDirSettingsClick() {
    const auto dir =
        dialogs().chooseDirectory(this, QStringLiteral("ディレクトリ指定"),
                                  moravel::widgets::startFolder(moravel::widgets::FolderUse::Save));
    // A cancelled folder dialog leaves the folder as it was; a chosen one becomes the start folder
    // next time.
    if (dir) {
        moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Save, *dir);
        EdSaveDirectory->setText(QDir::toNativeSeparators(*dir));
    }
}

void TFmCSVConvert::BtConvertStartClick() {
    // The text is turned back to '/' separators; an empty folder gets a warning and nothing runs.
    const QString saveDirectory = QDir::fromNativeSeparators(EdSaveDirectory->text());
    if (saveDirectory.isEmpty()) {
        dialogs().warning(this, QStringLiteral("保存先を指定してください"));
        return;
    }
    // Only Yes goes on; No and Cancel both return without converting.
    if (dialogs().askYesNoCancel(
            this, QDir::toNativeSeparators(saveDirectory) + QStringLiteral("に変換したデータを保存します。") +
                      QStringLiteral("\r\n") + QStringLiteral("よろしいですか？")) != Answer::Yes)
        return;
    // Without Inputs, a default request is used.
    moravel::csv::ConversionRequest request = Inputs ? Inputs() : moravel::csv::ConversionRequest();
    request.saveDirectory = saveDirectory;
    request.bulk = DModeConvert->isChecked();
    moravel::csv::ConversionCallbacks callbacks;
    callbacks.mayReplace = [this](const QString& path) {
        // A file is replaced only on Yes.
        return dialogs().askYesNoCancel(this, moravel::widgets::overwriteQuestion(path)) == Answer::Yes;
    };
    callbacks.message = [this](const QString& text) { dialogs().information(this, text); };
    callbacks.progressStart = [this](int total) {
        dialogs().progressStart(this, QStringLiteral("CSV変換保存"), total);
    };
    callbacks.progressStep = [](const QString& name, int done) { dialogs().progressStep(name, done); };
    callbacks.progressFinish = [] { dialogs().progressFinish(); };
    const moravel::csv::ConversionResult result = moravel::csv::runConversion(request, callbacks);
    // result.flag is false whenever the run failed, so the two messages never both appear. When a
    // routine's failure was reported along the way, neither appears and the dialog stays open.
    flag = result.flag;
    if (result.failed)
        dialogs().information(this, QStringLiteral("変換が失敗しました。"));
    if (flag) {
        dialogs().information(this, QStringLiteral("変換が完了しました。"));
        close();
    }
}
