#include "export/Conversion.h"

#include "common/Errors.h"
#include "data/Catalogue.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QThreadPool>
#include <deque>
#include <future>
#include <mutex>
#include <vector>

namespace moravel::csv {

ConversionRequest conversionRequest(const data::DisplayChoices& choices, const data::ItemPage& page,
                                    const data::CardData& data) {
    const data::Selection& selection = choices.selection;
    ConversionRequest in;
    in.card = selection.card;
    in.dayMode = !selection.monthMode;
    if (selection.day >= 0 && selection.day < selection.catalogue.size())
        in.dayStem = selection.catalogue[selection.day];
    if (selection.first >= 0)
        in.firstText = choices.dateTexts.value(selection.first);
    if (selection.last >= 0)
        in.lastText = choices.dateTexts.value(selection.last);
    PeriodInputs& p = in.period;
    p.page = page;
    // The rows of the period: from the first day for (last - first) + 1 days, none without a first day.
    if (selection.first >= 0)
        for (int i = 0; i <= selection.last - selection.first; ++i)
            p.dayTexts.append(choices.dateTexts.value(selection.first + i));
    p.la = &data.LA_ListMaxList;
    p.lv = &data.LV_ListMaxList;
    return in;
}

QString saveFailedMessage() {
    return QStringLiteral("ファイルの保存先を確認してください。");
}

namespace {

QString extensionOf(const QString& name) {
    QString stem, ext;
    data::splitExtension(name, stem, ext);
    return ext;
}

QString stemOf(const QString& name) {
    QString stem, ext;
    data::splitExtension(name, stem, ext);
    return stem;
}

// Reads a file of the card and appends its CSV to `csv` (empty); `scratch` is a buffer to read
// into. Both are used again from file to file.
using Converter = std::function<void(const QString& name, QByteArray& scratch, QByteArray& csv)>;

class Run {
public:
    Run(const ConversionRequest& request, const ConversionCallbacks& callbacks)
        : m_in(request), m_call(callbacks) {}

    ConversionResult run() {
        ConversionResult result;
        try {
            if (!m_in.bulk) {
                saveFile();
            } else {
                // A card of a year of raw files takes a while: the progress counts the files.
                m_progressDone = 0;
                if (m_call.progressStart)
                    m_call.progressStart(bulkFileCount());
                allCsvLaLv();
                allCsvLac();
                finishProgress();
            }
            if (m_in.dayMode && !m_in.bulk) {
                csvLaLv();
                csvLac();
                csvLvc();
            }
        } catch (const std::exception& e) {
            result.failed = true;
            if (m_call.failure)
                m_call.failure(e);
        }
        finishProgress();
        result.flag = m_flag && !result.failed;
        return result;
    }

private:
    QString target(const QString& name) const { return m_in.saveDirectory + QStringLiteral("/") + name; }

    bool mayReplace(const QString& path) const { return m_call.mayReplace && m_call.mayReplace(path); }

    void save(const QString& name, const QByteArray& bytes) {
        saveCsv(target(name), bytes, [this](const QString& path) { return mayReplace(path); });
    }

    int bulkFileCount() const {
        int total = 0;
        try {
            for (const QString& name : sortedNames(m_in.card)) {
                const QString ext = extensionOf(name);
                total += ext == u".LA" || ext == u".LV" || ext == u".LAC" || ext == u".LVC";
            }
        } catch (const DataError&) {
        }
        return total;
    }

    void progress(const QString& name) {
        if (m_progressDone < 0)
            return;
        ++m_progressDone;
        if (m_call.progressStep)
            m_call.progressStep(name, m_progressDone);
    }

    void finishProgress() {
        if (m_progressDone < 0)
            return;
        m_progressDone = -1;
        if (m_call.progressFinish)
            m_call.progressFinish();
    }

    // A routine that catches its own failure: it reports it, clears the run's success, and the run
    // goes on.
    void reporting(const std::function<void()>& routine) {
        try {
            routine();
            m_flag = true;
        } catch (const std::exception& e) {
            m_flag = false;
            if (m_call.failure)
                m_call.failure(e);
            if (m_call.message)
                m_call.message(saveFailedMessage());
        }
    }

    QString selectedStem() const {
        if (!m_in.dayStem)
            throw DataError(QStringLiteral("日付が選択されていません。"));
        return *m_in.dayStem;
    }

    // ---- day files ----

    void csvLac() {
        const QString name = selectedStem() + QStringLiteral(".LAC");
        const QStringList lines = m_in.card.lines(name);
        save(stemOf(name) + QStringLiteral("_LAC.csv"),
             inFile(m_in.card.path(name), [&] { return summaryCsv(lines, Headings::Noise); }));
    }

    void csvLvc() {
        const QString name = selectedStem() + QStringLiteral(".LVC");
        const QStringList lines = m_in.card.lines(name);
        save(stemOf(name) + QStringLiteral("_LVC.csv"),
             inFile(m_in.card.path(name), [&] { return summaryCsv(lines, Headings::Vibration); }));
    }

    void saveFile() {
        if (m_in.dayMode) {
            const QString stem = selectedStem();
            const QString lacName = stem + QStringLiteral(".LAC");
            const QString lvcName = stem + QStringLiteral(".LVC");
            const QStringList lac = m_in.card.lines(lacName);
            const QStringList lvc = m_in.card.lines(lvcName);
            save(stem + QStringLiteral(".csv"),
                 combinedCsv(lac, lvc, m_in.card.path(lacName), m_in.card.path(lvcName)));
            return;
        }
        if (!m_in.firstText || !m_in.lastText)
            throw DataError(QStringLiteral("期間が選択されていません。"));
        save(*m_in.firstText + QStringLiteral("_") + *m_in.lastText + QStringLiteral(".CSV"),
             periodCsv(m_in.period));
    }

    void allCsvLac() {
        reporting([this] {
            QStringList names;
            for (const QString& name : sortedNames(m_in.card)) {
                const QString ext = extensionOf(name);
                if (ext == u".LAC" || ext == u".LVC")
                    names.append(name);
            }
            const data::CardSource& card = m_in.card;
            convertFiles(
                names,
                [&card](const QString& name, QByteArray&, QByteArray& csv) {
                    const bool noise = extensionOf(name) == u".LAC";
                    const QStringList lines = card.lines(name);
                    csv.append(inFile(card.path(name), [&] {
                        return summaryCsv(lines, noise ? Headings::Noise : Headings::Vibration);
                    }));
                },
                [](const QString& name) {
                    return stemOf(name) + (extensionOf(name) == u".LAC" ? QStringLiteral("_LAC.csv")
                                                                        : QStringLiteral("_LVC.csv"));
                });
        });
    }

    // ---- raw files ----

    // The raw files of the card's listing that the filter takes.
    void convertRaw(const std::function<bool(const QString&)>& wanted) {
        QStringList names;
        for (const QString& name : sortedNames(m_in.card))
            if (wanted(name))
                names.append(name);
        const data::CardSource& card = m_in.card;
        convertFiles(
            names,
            [&card](const QString& name, QByteArray& bytes, QByteArray& csv) {
                card.read(name, bytes);
                inFile(card.path(name), [&] { rawCsvAppend(bytes, csv); });
            },
            [](const QString& name) {
                return stemOf(name) +
                       (extensionOf(name) == u".LA" ? QStringLiteral("_LA.csv") : QStringLiteral("_LV.csv"));
            });
    }

    void csvLaLv() {
        reporting([this] {
            const QString stem = selectedStem(); // no day selected: a failure of the routine
            convertRaw([stem](const QString& name) {
                return name == stem + QStringLiteral(".LA") || name == stem + QStringLiteral(".LV");
            });
        });
    }

    void allCsvLaLv() {
        reporting([this] {
            convertRaw([](const QString& path) {
                const QString ext = extensionOf(path);
                return ext == u".LA" || ext == u".LV";
            });
        });
    }

    // ---- the files of a routine ----

    void convertFiles(const QStringList& names, const Converter& convert,
                      const std::function<QString(const QString&)>& outputName) {
        // The next files are read and converted in memory on other threads while this one is asked
        // about and written. Files are written one at a time, in file order, each beside its target
        // and renamed into place: the run writes what a conversion one file after the other writes,
        // with one temporary file at most. A failed conversion stops the run before its file's
        // question, a failed write after it (and not at all when the answer is No).
        // The files' bytes and their CSV go into buffers that are used again from file to file: a
        // new buffer for every file of megabytes would cost more in the memory's page faults than the
        // conversion (under Wine, every such buffer is memory of its own from the system).
        struct Pair {
            QByteArray read, csv;
        };
        struct Buffers {
            std::mutex mutex;
            std::vector<Pair> free;
        } buffers;
        auto prepare = [convert, &buffers](const QString& name) {
            Pair pair;
            {
                const std::lock_guard<std::mutex> lock(buffers.mutex);
                if (!buffers.free.empty()) {
                    pair = std::move(buffers.free.back());
                    buffers.free.pop_back();
                }
            }
            pair.csv.resize(0);
            convert(name, pair.read, pair.csv);
            return pair;
        };
        auto giveBack = [&buffers](Pair&& pair) {
            const std::lock_guard<std::mutex> lock(buffers.mutex);
            buffers.free.push_back(std::move(pair));
        };
        constexpr int Ahead = 2;
        std::deque<std::future<Pair>> ahead;
        // Two threads for the whole run rather than one for every file: on Windows (and more so under
        // Wine) a new thread costs milliseconds, every loaded library being told of it. The pool
        // waits for its tasks before the buffers they use go.
        QThreadPool pool;
        pool.setMaxThreadCount(Ahead);
        int started = 0;
        auto startMore = [&] {
            while (started < names.size() && ahead.size() < Ahead) {
                auto promise = std::make_shared<std::promise<Pair>>();
                ahead.push_back(promise->get_future());
                pool.start([promise, &prepare, name = names[started]] {
                    try {
                        promise->set_value(prepare(name));
                    } catch (...) {
                        promise->set_exception(std::current_exception());
                    }
                });
                ++started;
            }
        };
        startMore();
        // The output folder is listed once: a name it does not hold is written without looking it
        // up again (on Wine a look-up of a missing name reads the whole folder, file after file).
        platform::FolderNames present(m_in.saveDirectory);
        for (int k = 0; k < names.size(); ++k) {
            progress(names[k]);
            Pair done = ahead.front().get();
            ahead.pop_front();
            startMore();
            const QString name = outputName(names[k]);
            const QString file = target(name);
            if (!present.mayHold(name)) {
                platform::writeNewFileAtomically(file, done.csv);
                present.add(name);
            } else if (!platform::fileExists(file) || mayReplace(file))
                platform::writeFileAtomically(file, done.csv);
            giveBack(std::move(done));
        }
    }

    const ConversionRequest& m_in;
    const ConversionCallbacks& m_call;
    bool m_flag = true;
    int m_progressDone = -1;
};

} // namespace

ConversionResult runConversion(const ConversionRequest& request, const ConversionCallbacks& callbacks) {
    return Run(request, callbacks).run();
}

} // namespace moravel::csv
