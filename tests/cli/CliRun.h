#pragma once
// Runs moravel-cli as a script would, in English unless a language is given.

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace moravel::test {

struct CliResult {
    int code = -1;
    QString out, err;
};

// `more` sets variables of the environment beside the language.
inline CliResult cli(const QStringList& args, const QString& language = QStringLiteral("C"),
                     const QMap<QString, QString>& more = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), language);
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        env.insert(it.key(), it.value());
    // A program that could not be started says nothing and "exits" with 0: under Wine on a busy
    // machine a start now and then fails, so it is tried again, and a run that never started or
    // never ended is reported as such, never as a silent success.
    QString trouble;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MORAVEL_CLI), args);
        if (!p.waitForStarted(60000)) {
            trouble =
                QStringLiteral("could not start %1: %2").arg(QStringLiteral(MORAVEL_CLI), p.errorString());
            continue;
        }
        p.waitForFinished(120000);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
            return {-1, QString::fromUtf8(p.readAllStandardOutput()),
                    QStringLiteral("did not end within two minutes\n") +
                        QString::fromUtf8(p.readAllStandardError())};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    return {-1, QString(), trouble};
}

} // namespace moravel::test
