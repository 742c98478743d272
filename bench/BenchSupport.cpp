/*
 * Shared support for the benchmark programs: sample cards are written once per name under one
 * temporary directory and reused by later calls, a plain read-and-split gives the baseline the
 * loading benchmarks compare against, and the runner brings up the Qt application before handing
 * control to Google Benchmark. The cards and the directory live until the program ends, so every
 * benchmark of a run sees the same files.
 */
#include "BenchSupport.h"

#include "common/Fields.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <map>
#include <memory>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace moravel::bench {

namespace {
QTemporaryDir& root() {
    static QTemporaryDir dir;
    return dir;
}
} // namespace

// Cached by name only: a later call with the same name returns the first card even if its options
// differ, so different options need different names; the path ends with a slash so callers append
// file names directly.
QString sampleCard(const QString& name, const tools::SampleCardOptions& options) {
    static std::map<QString, QString> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    const QString dir = root().filePath(name);
    tools::writeSampleCard(dir, options);
    made[name] = dir + u'/';
    return dir + u'/';
}

// The count of fields over all files, or -1 as soon as one cannot be opened; "a,b\r\nc" counts 2 +
// 1 = 3.
qint64 readAndSplit(const QStringList& paths) {
    // The simplest way: the whole file decoded, split into lines, each line split at its commas.
    qint64 fields = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        QStringDecoder decoder("windows-31j");
        const QString text = decoder.decode(file.readAll());
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            fields += line.split(u',').size();
    }
    return fields;
}

int runBenchmarks(int argc, char** argv) {
    // Set before the application exists, so widgets can be made without a display unless the
    // caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    widgets::Application app(argc, argv);
    widgets::setUpJapaneseDesktop(app);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

void writeBack() {
#ifndef _WIN32
    ::sync();
#endif
}

} // namespace moravel::bench
