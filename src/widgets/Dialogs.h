#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QDialog;
class QInputDialog;
class QMessageBox;
class QWidget;
class QPrinter;

namespace moravel::widgets {

class FolderPicker;

enum class Answer { Yes, No, Cancel };

// What a folder is chosen for: a card to open, or a folder to save into.
enum class FolderUse { Card, Save };
// Where a folder picker for a use starts: the folder last chosen for it in this run (nothing is kept
// between runs), or else the system's own place: on Windows the drives for a card and the person's
// Documents for saving; elsewhere the picker's own start (empty).
QString startFolder(FolderUse use);
void rememberFolder(FolderUse use, const QString& folder);
// The system's own place, without a folder chosen before.
QString defaultStartFolder(FolderUse use);

// Every box the program puts in front of a person goes through this seam, so that tests can answer
// them. The real one shows Qt's boxes; ScriptedDialogs records them and answers from a queue.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box with a text and an OK button and no caption of its own.
    virtual void information(QWidget* owner, const QString& text) = 0;
    // Questions captioned "確認".
    virtual Answer askYesNo(QWidget* owner, const QString& text) = 0;
    virtual Answer askYesNoCancel(QWidget* owner, const QString& text) = 0;
    // A warning captioned "警告" with an OK button.
    virtual void warning(QWidget* owner, const QString& text) = 0;
    // The folder picker; nothing when the person cancels.
    virtual std::optional<QString> chooseDirectory(QWidget* owner, const QString& caption,
                                                   const QString& start) = 0;
    // A list of rows under column headings to choose one from: the row's index, nothing when the
    // person cancels.
    virtual std::optional<int> chooseRow(QWidget* owner, const QString& caption, const QStringList& headings,
                                         const QList<QStringList>& rows) = 0;
    // A list of rows under column headings to read, closed with 閉じる.
    virtual void showRows(QWidget* owner, const QString& caption, const QStringList& headings,
                          const QList<QStringList>& rows) = 0;
    // A line of text to type, captioned with the application's name: `initial` in the field at first;
    // a `secret` is shown as dots. Nothing when the person cancels.
    virtual std::optional<QString> askText(QWidget* owner, const QString& text, const QString& initial,
                                           bool secret) = 0;
    // The general error report: what a handler let escape.
    virtual void errorReport(const QString& text) = 0;
    // The printer set-up dialog; its result is not examined by the program.
    virtual void printerSetup(QWidget* owner, QPrinter& printer) = 0;

    // A progress box for long work on the user-interface thread, without a cancel button.
    virtual void progressStart(QWidget* owner, const QString& title, int total) = 0;
    virtual void progressStep(const QString& text, int done) = 0;
    virtual void progressFinish() = 0;
    // A progress box with a Cancel button, for work beside the user-interface thread: its total comes
    // with each step. The work asks after each step whether the person cancelled it. progressFinish
    // closes it.
    virtual void progressCancellable(QWidget* owner, const QString& title) = 0;
    virtual void progressOf(const QString& text, int done, int total) = 0;
    virtual bool progressCancelled() = 0;
};

// The seam in use. The real dialogs unless a test has put others in place.
Dialogs& dialogs();
// Puts other dialogs in place (nullptr puts the real ones back). The caller keeps ownership.
void setDialogs(Dialogs* replacement);

// The caption of every question box.
QString questionCaption();
// The caption of warnings.
QString warningCaption();
// The caption of information boxes and of the general error report: the application's name.
QString applicationCaption();
// The question before a file is replaced: the file's name or path, then
// "はすでに存在します。上書きしますか？" on a line of its own.
QString overwriteQuestion(const QString& name);

// The real boxes, built as the real dialogs show them but not yet shown, so that they can be looked
// at: a box of each kind, the folder picker, the printer set-up.
enum class BoxKind { Information, YesNo, YesNoCancel, Warning, Error };
std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, QWidget* owner, const QString& text);
std::unique_ptr<FolderPicker> makeFolderPicker(QWidget* owner, const QString& caption, const QString& start);
// The box of askText.
std::unique_ptr<QInputDialog> makeTextBox(QWidget* owner, const QString& text, const QString& initial,
                                          bool secret);
// The printer set-up: the printer (or a PDF file) and the paper; OK applies them to the printer.
std::unique_ptr<QDialog> makePrinterSetup(QWidget* owner, QPrinter& printer);

} // namespace moravel::widgets
