#include "widgets/ScriptedDialogs.h"

#include <QGuiApplication>

namespace moravel::widgets {

ScriptedDialogs::ScriptedDialogs() = default;

ScriptedDialogs::~ScriptedDialogs() {
    if (m_installed)
        setDialogs(nullptr);
}

void ScriptedDialogs::install() {
    setDialogs(this);
    m_installed = true;
}

QStringList ScriptedDialogs::texts(const QString& kind) const {
    QStringList out;
    for (const Box& b : m_boxes)
        if (kind.isEmpty() || b.kind == kind)
            out.append(b.text);
    return out;
}

void ScriptedDialogs::clear() {
    m_boxes.clear();
    m_unanswered.clear();
    m_progress.clear();
}

Answer ScriptedDialogs::nextAnswer(const QString& text, Answer fallback) {
    if (m_answers.empty()) {
        m_unanswered.append(text);
        return fallback;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void ScriptedDialogs::information(QWidget*, const QString& text) {
    m_boxes.push_back({QStringLiteral("information"), applicationCaption(), text, QStringLiteral("OK")});
}

Answer ScriptedDialogs::askYesNo(QWidget*, const QString& text) {
    m_boxes.push_back({QStringLiteral("question"), questionCaption(), text, QStringLiteral("Yes/No")});
    return nextAnswer(text, Answer::No);
}

Answer ScriptedDialogs::askYesNoCancel(QWidget*, const QString& text) {
    m_boxes.push_back({QStringLiteral("question"), questionCaption(), text, QStringLiteral("Yes/No/Cancel")});
    return nextAnswer(text, Answer::Cancel);
}

void ScriptedDialogs::warning(QWidget*, const QString& text) {
    m_boxes.push_back({QStringLiteral("warning"), warningCaption(), text, QStringLiteral("OK")});
}

std::optional<QString> ScriptedDialogs::chooseDirectory(QWidget*, const QString& caption,
                                                        const QString& start) {
    m_boxes.push_back({QStringLiteral("folder"), caption, start, QString()});
    if (m_folders.empty()) {
        m_unanswered.append(caption);
        return std::nullopt;
    }
    const QString f = m_folders.front();
    m_folders.pop_front();
    if (f.isNull())
        return std::nullopt;
    return f;
}

void ScriptedDialogs::showRows(QWidget*, const QString& caption, const QStringList& headings,
                               const QList<QStringList>& rows) {
    QStringList lines{headings.join(u'\t')};
    for (const QStringList& row : rows)
        lines.append(row.join(u'\t'));
    m_boxes.push_back({QStringLiteral("list"), caption, lines.join(u'\n'), QStringLiteral("閉じる")});
}

std::optional<int> ScriptedDialogs::chooseRow(QWidget*, const QString& caption, const QStringList& headings,
                                              const QList<QStringList>& rows) {
    QStringList lines{headings.join(u'\t')};
    for (const QStringList& row : rows)
        lines.append(row.join(u'\t'));
    m_boxes.push_back(
        {QStringLiteral("rows"), caption, lines.join(u'\n'), QStringLiteral("開く/キャンセル")});
    if (m_rows.empty()) {
        m_unanswered.append(caption);
        return std::nullopt;
    }
    const int row = m_rows.front();
    m_rows.pop_front();
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    return row;
}

std::optional<QString> ScriptedDialogs::askText(QWidget*, const QString& text, const QString& initial,
                                                bool secret) {
    m_boxes.push_back({QStringLiteral("text"), applicationCaption(), text,
                       initial + (secret ? QStringLiteral("|secret") : QString())});
    if (m_typed.empty()) {
        m_unanswered.append(text);
        return std::nullopt;
    }
    const QString typed = m_typed.front();
    m_typed.pop_front();
    if (typed.isNull())
        return std::nullopt;
    return typed;
}

void ScriptedDialogs::errorReport(const QString& text) {
    m_boxes.push_back({QStringLiteral("error"), applicationCaption(), text, QStringLiteral("OK")});
}

void ScriptedDialogs::printerSetup(QWidget*, QPrinter&) {
    m_boxes.push_back({QStringLiteral("printer"), QString(), QString(), QString()});
}

void ScriptedDialogs::progressStart(QWidget*, const QString& title, int total) {
    m_progressTotal = total;
    m_progress.append(QStringLiteral("start|%1|%2").arg(title).arg(total));
}

void ScriptedDialogs::progressStep(const QString& text, int done) {
    m_progress.append(QStringLiteral("%1|%2/%3").arg(text).arg(done).arg(m_progressTotal));
}

void ScriptedDialogs::progressFinish() {
    m_progress.append(QStringLiteral("finish"));
}

void ScriptedDialogs::progressCancellable(QWidget*, const QString& title) {
    m_cancelled = false;
    m_progress.append(QStringLiteral("start|%1|cancellable").arg(title));
}

void ScriptedDialogs::progressOf(const QString& text, int done, int total) {
    m_progress.append(QStringLiteral("%1|%2/%3").arg(text).arg(done).arg(total));
    if (m_cancelAt >= 0 && done >= m_cancelAt) {
        m_cancelled = true;
        m_cancelAt = -1;
        m_progress.append(QStringLiteral("cancel"));
    }
}

} // namespace moravel::widgets
