// The JSON of summary, events and levels for a fuzzed day: whatever the day files, the raw file and
// the reasons hold, every output parses as JSON.
#include "FuzzSupport.h"

#include "cli/Cli.h"
#include "common/Errors.h"
#include "data/Compliance.h"
#include "data/Gathering.h"
#include "platform/TextFile.h"

#include <QJsonDocument>

namespace {

void parses(const QByteArray& json) {
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        std::fprintf(stderr, "%s at %d: %s\n", qPrintable(error.errorString()), error.offset,
                     json.mid(std::max(0, error.offset - 60), 120).toHex(' ').constData());
    FUZZ_ASSERT(error.error == QJsonParseError::NoError);
}

// Splits at "\n=====\n" into at most `count` parts; missing parts are empty.
QList<QByteArray> parts(const QByteArray& bytes, int count) {
    QList<QByteArray> out;
    qsizetype at = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const qsizetype next = bytes.indexOf("\n=====\n", at);
        if (next < 0)
            break;
        out.append(bytes.mid(at, next - at));
        at = next + 7;
    }
    out.append(bytes.mid(at));
    while (out.size() < count)
        out.append(QByteArray());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace moravel;
    // The .LAC file, the .LVC file, the .LA file, and a text that stands for a reason.
    const QList<QByteArray> files = parts(fuzzBytes(data, size), 4);
    QStringList lac, lvc;
    try {
        lac = platform::decodeLines(files[0]);
        lvc = platform::decodeLines(files[1]);
    } catch (const DataError&) {
        return 0;
    }
    const QString stem = QStringLiteral("20210301");
    data::RawDay raw;
    raw.stem = stem;
    try {
        raw.s = data::readRawChannel(files[2], QDate(2021, 3, 1));
    } catch (const DataError&) {
    }
    const QString reason = QString::fromUtf8(files[3]);
    raw.v.reason = reason;
    if (raw.s.empty())
        raw.s.reason = reason;
    for (const int step : {1, 600})
        parses(cli::levelsJson(raw, QString(), stem, 36000, 36600, step, QStringLiteral("x")));
    data::LevelLists la, lv;
    data::DayValues s, v;
    try {
        data::gatherDay(lac, lvc, {}, la, lv, &s, &v);
    } catch (const DataError&) {
        return 0;
    }
    data::DayRecord record = data::dayRecord(stem, lac, lvc, s, v);
    data::addEvents(record, raw);
    record.v.rawError = reason;
    QList<data::DayEvents> events{data::dayEvents(raw, 700, 700)};
    events[0].vReason = reason;
    parses(cli::eventsJson(events, reason, 5, QString()));
    for (const data::Method method : {data::Method::Statistic, data::Method::MaximaMean}) {
        try {
            parses(cli::complianceJson(data::complianceOf({record}, {}, 2, 3, stem, stem, method, method)));
        } catch (const DataError&) {
            return 0; // a reference or a level that is no number: refused before any output
        }
    }
    return 0;
}
