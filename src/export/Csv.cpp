#include "export/Csv.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "common/LevelStat.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace moravel::csv {

QStringList headingRows(Headings headings) {
    // The names of the nine quantities after a comma each: ",Leq,Le,...,Lmax".
    QString names;
    for (const QString& name : levelStatNames())
        names += u',' + name;
    switch (headings) {
    case Headings::Noise:
        return {QStringLiteral("日付,騒音レベル(dB)"), names + u','};
    case Headings::Vibration:
        return {QStringLiteral("日付,振動レベル(dB)"), names + u','};
    case Headings::Combined:
        return {QStringLiteral("日付,騒音レベル(dB),,,,,,,,,振動レベル(dB),"), names + names};
    case Headings::Period:
        return {QStringLiteral("日付,騒音レベル(dB),,,,,,,,,振動レベル(dB),"), names + names + u','};
    case Headings::None:
        break;
    }
    return {};
}

bool isDataLine(QStringView line) {
    return holdsData(line);
}

namespace {

void appendAscii(QByteArray& out, QStringView t) {
    const qsizetype at = out.size();
    out.resize(at + t.size());
    char* p = out.data() + at;
    for (QChar c : t)
        *p++ = static_cast<char>(c.unicode());
}

void appendText(QByteArray& out, QStringView t) {
    if (isAscii(t))
        appendAscii(out, t);
    else
        out.append(platform::encodeCp932(t));
}

QString secondField(const QString& line) {
    return entryAt(splitFields(line), 1, "項目");
}

} // namespace

void CsvText::row(QStringView text) {
    appendText(m_bytes, text);
    m_bytes.append("\r\n", 2);
}

void convertHeaderLine(const QString& line, int index, Headings headings, CsvText& out) {
    if (line.contains(u"WEEK")) {
        QString flags = line;
        flags.remove(QStringLiteral("WEEK,"));
        QString row = QStringLiteral("施工曜日,");
        for (int i = 0; i < 7 && i < flags.size(); ++i)
            if (flags[i] == u'1')
                row += weekdayLetter(i);
        out.row(row);
        return;
    }
    if (line.contains(u"START")) {
        out.row(QStringLiteral("LED起動時間,") + secondField(line));
        return;
    }
    if (line.contains(u"STOP")) {
        out.row(QStringLiteral("LED停止時間,") + secondField(line));
        out.emptyRow();
        for (const QString& h : headingRows(headings))
            out.row(h);
        return;
    }
    static const char* const labels[9] = {"現場名,",   "測定場所,",        "測定位置,",
                                          nullptr,     "規制基準・騒音S,", "規制基準・騒音V,",
                                          "特記事項,", "測定機関,",        "測定者,"};
    if (index >= 0 && index <= 8) {
        if (labels[index])
            out.row(QString::fromUtf8(labels[index]) + line);
        return;
    }
    if (index == 16)
        return;
    out.row(line);
}

QString summaryDataRow(const QString& line) {
    FieldSplitter fields;
    const int count = fields.split(line);
    Stamp stamp;
    if (count < 2 || !readStamp(fields[0].toString() + u' ' + fields[1].toString(), stamp))
        throw DataError(QStringLiteral("「%1」の日付を読み取れません。").arg(excerpt(line)));
    QString row = stamp.text();
    for (int i = 2; i < count; ++i) {
        row += u',';
        row += fields[i];
    }
    return row;
}

QByteArray summaryCsv(const QStringList& lines, Headings headings) {
    CsvText out;
    out.bytes().reserve(lines.size() * 70);
    for (int i = 0; i < lines.size(); ++i) {
        if (isDataLine(lines[i]))
            out.row(summaryDataRow(lines[i]));
        else
            convertHeaderLine(lines[i], i, headings, out);
    }
    return out.bytes();
}

namespace {

// The data lines of a day file: their line index and their date and time as written.
struct TimedLine {
    int index = 0;
    QString when; // fields 0 and 1 joined by a blank
};

QList<TimedLine> timedLines(const QStringList& lines) {
    QList<TimedLine> out;
    FieldSplitter fields;
    for (int i = 0; i < lines.size(); ++i) {
        if (!isDataLine(lines[i]))
            continue;
        const int count = fields.split(lines[i]);
        out.append({i, count >= 2 ? fields[0].toString() + u' ' + fields[1].toString() : QString()});
    }
    return out;
}

// Whether each data line of the .LAC file has its partner at the same line of the .LVC file, with
// the same date and time, and the .LVC file has no other data line.
bool pairedByPosition(const QList<TimedLine>& lac, const QList<TimedLine>& lvc) {
    if (lac.size() != lvc.size())
        return false;
    for (qsizetype k = 0; k < lac.size(); ++k)
        if (lac[k].index != lvc[k].index || lac[k].when != lvc[k].when)
            return false;
    return true;
}

QString stampOf(const QString& when) {
    Stamp stamp;
    return readStamp(when, stamp) ? stamp.text() : QString();
}

// The values of a data line after its date and time, each after a comma.
QString valuesOf(const QString& line, FieldSplitter& fields) {
    QString out;
    const int count = fields.split(line);
    for (int k = 2; k < count; ++k) {
        out += u',';
        out += fields[k];
    }
    return out;
}

// Nine empty values, each after a comma: the channel that has no line at that time.
QString noValues() {
    return QString(LevelStatCount, u',');
}

} // namespace

std::optional<QString> firstUnpairedTime(const QStringList& lac, const QStringList& lvc) {
    const QList<TimedLine> s = timedLines(lac), v = timedLines(lvc);
    if (pairedByPosition(s, v))
        return std::nullopt;
    QHash<QString, int> count;
    for (const TimedLine& l : v)
        ++count[stampOf(l.when)];
    for (const TimedLine& l : s) {
        const QString stamp = stampOf(l.when);
        int& left = count[stamp];
        if (left == 0 || stamp.isEmpty())
            return stamp.isEmpty() ? l.when : stamp;
        --left;
    }
    for (const TimedLine& l : v) {
        const QString stamp = stampOf(l.when);
        if (count.value(stamp) > 0 || stamp.isEmpty())
            return stamp.isEmpty() ? l.when : stamp;
    }
    return std::nullopt;
}

QByteArray combinedCsv(const QStringList& lac, const QStringList& lvc, const QString& lacName,
                       const QString& lvcName) {
    CsvText out;
    FieldSplitter fields;
    const QList<TimedLine> sLines = timedLines(lac), vLines = timedLines(lvc);
    if (pairedByPosition(sLines, vLines)) {
        // The files agree line by line, as the monitor writes them.
        for (int i = 0; i < lac.size(); ++i) {
            if (!isDataLine(lac[i])) {
                convertHeaderLine(lac[i], i, Headings::Combined, out);
                continue;
            }
            QString row = inFile(lacName, [&] { return summaryDataRow(lac[i]); });
            row += u',';
            const int count = fields.split(lvc[i]);
            for (int k = 2; k < count; ++k) {
                if (k > 2)
                    row += u',';
                row += fields[k];
            }
            out.row(row);
        }
        return out.bytes();
    }
    // A line missing from one file, or lines in another order: the rows pair the lines of the same
    // time; a time that one file lacks has empty values of that channel, in the place its time
    // takes among the other file's rows.
    struct Partner {
        QString stamp;
        int index;
        bool used = false;
    };
    QList<Partner> partners;
    QHash<QString, QList<qsizetype>> byStamp;
    for (const TimedLine& l : vLines) {
        Stamp stamp;
        inFile(lvcName, [&] {
            if (!readStamp(l.when, stamp))
                throw DataError(QStringLiteral("「%1」の日付を読み取れません。").arg(excerpt(lvc[l.index])));
        });
        byStamp[stamp.text()].append(partners.size());
        partners.append({stamp.text(), l.index});
    }
    // Each noise line takes the first vibration line of its time that no earlier one took.
    QList<QString> noiseRows(lac.size());
    QList<qsizetype> partnerOf(lac.size(), -1);
    for (int i = 0; i < lac.size(); ++i) {
        if (!isDataLine(lac[i]))
            continue;
        noiseRows[i] = inFile(lacName, [&] { return summaryDataRow(lac[i]); });
        for (qsizetype k : byStamp.value(noiseRows[i].left(19))) {
            if (!partners[k].used) {
                partners[k].used = true;
                partnerOf[i] = k;
                break;
            }
        }
    }
    // The vibration lines that no noise line took come before the first noise row of a later time.
    qsizetype nextUnpaired = 0;
    auto vibrationOnlyBefore = [&](const QString& stamp) {
        for (; nextUnpaired < partners.size(); ++nextUnpaired) {
            const Partner& p = partners[nextUnpaired];
            if (p.used)
                continue;
            if (!stamp.isNull() && p.stamp >= stamp)
                break;
            out.row(p.stamp + noValues() + valuesOf(lvc[p.index], fields));
        }
    };
    for (int i = 0; i < lac.size(); ++i) {
        if (!isDataLine(lac[i])) {
            convertHeaderLine(lac[i], i, Headings::Combined, out);
            continue;
        }
        vibrationOnlyBefore(noiseRows[i].left(19));
        out.row(noiseRows[i] +
                (partnerOf[i] >= 0 ? valuesOf(lvc[partners[partnerOf[i]].index], fields) : noValues()));
    }
    vibrationOnlyBefore(QString());
    return out.bytes();
}

namespace {

// The next second of a stamp, and its text: within the minute only the seconds' digits change.
void nextSecond(Stamp& stamp, char* text) {
    if (stamp.second < 59) {
        ++stamp.second;
        text[17] = static_cast<char>('0' + stamp.second / 10);
        text[18] = static_cast<char>('0' + stamp.second % 10);
    } else {
        stamp.addSeconds(1);
        stamp.writeAscii(text);
    }
}

void appendSample(QByteArray& bytes, const char* stamp, QStringView sample) {
    if (!isAscii(sample)) {
        bytes.append(stamp, 19);
        bytes.append(',');
        bytes.append(platform::encodeCp932(sample));
        bytes.append("\r\n", 2);
        return;
    }
    const qsizetype at = bytes.size();
    bytes.resize(at + 19 + 1 + sample.size() + 2);
    char* out = bytes.data() + at;
    std::memcpy(out, stamp, 19);
    out += 19;
    *out++ = ',';
    for (QChar c : sample)
        *out++ = static_cast<char>(c.unicode());
    *out++ = '\r';
    *out = '\n';
}

void appendSample(QByteArray& bytes, const char* stamp, QByteArrayView sample) {
    const qsizetype at = bytes.size();
    bytes.resize(at + 19 + 1 + sample.size() + 2);
    char* out = bytes.data() + at;
    std::memcpy(out, stamp, 19);
    out += 19;
    *out++ = ',';
    std::memcpy(out, sample.data(), static_cast<size_t>(sample.size()));
    out += sample.size();
    *out++ = '\r';
    *out = '\n';
}

// One line of a raw level file: a data line becomes one row per sample, one second apart from the
// line's time; a line whose date and time
// cannot be read is dropped; every other line goes through the header conversion. The rows are
// made in a byte buffer: the date and time are written once and then counted up second by second.
template <class Splitter, class View>
void rawLine(View line, int index, Splitter& fields, CsvText& out, const std::function<QString()>& asText) {
    if (!holdsData(line)) {
        convertHeaderLine(asText(), index, Headings::None, out);
        return;
    }
    const int count = fields.split(line);
    if (count < 3)
        return;
    Stamp stamp;
    if (!readLineStamp(fields[0], fields[1], stamp))
        return;
    QByteArray& bytes = out.bytes();
    char text[19];
    stamp.writeAscii(text);
    for (int p = 2; p < count; ++p) {
        if (p > 2)
            nextSecond(stamp, text);
        appendSample(bytes, text, fields[p]);
    }
}

} // namespace

QByteArray rawCsv(const QStringList& lines) {
    CsvText out;
    out.bytes().reserve(lines.size() * 60 * 28);
    FieldSplitter fields;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        rawLine(QStringView(line), i, fields, out, [&] { return line; });
    }
    return out.bytes();
}

namespace {

inline bool blankByte(char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
}

// The first byte from p on that a raw line's conversion must look at: a line end (CR, LF), a
// quote, a NUL, an S (of "ST"), or a byte outside ASCII; end if there is none. Sixteen bytes at a
// time where the processor has SSE2 (every x86-64): a raw line of a minute is some 380 bytes, and
// the C library under some systems searches a byte at a time.
const char* nextNotable(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i nul = _mm_setzero_si128();
    const __m128i s = _mm_set1_epi8('S');
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, nul)),
                                      _mm_cmpeq_epi8(x, s)));
        // The byte's own top bit marks one outside ASCII.
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit) | _mm_movemask_epi8(x));
        if (bits)
            return p + __builtin_ctz(bits);
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n' || c == '"' || c == 0 || c == 'S' || c >= 0x80)
            return p;
    }
    return end;
}

// What one pass over a raw line finds: where it ends and what its bytes hold.
struct RawLineScan {
    const char* end;   // its CR, LF or the end of the bytes
    bool ascii = true; // no byte outside ASCII
    bool plain = true; // no quote and no NUL
    bool st = false;   // holds "ST"
};

RawLineScan scanRawLine(const char* p, const char* end) {
    RawLineScan scan;
    for (;;) {
        p = nextNotable(p, end);
        if (p == end || *p == '\r' || *p == '\n')
            break;
        if (*p == 'S')
            scan.st = scan.st || (p + 1 < end && p[1] == 'T');
        else if (*p == '"' || *p == '\0')
            scan.plain = false;
        else
            scan.ascii = false;
        ++p;
    }
    scan.end = p;
    return scan;
}

// Bytes that end a field: the blanks and the comma.
struct FieldEnds {
    bool at[256] = {};
    FieldEnds() {
        for (int c = 1; c <= 32; ++c)
            at[c] = true;
        at[static_cast<unsigned char>(',')] = true;
    }
};
const FieldEnds& fieldEnds() {
    static const FieldEnds ends;
    return ends;
}

// A data line of plain ASCII without quotes and without NUL (the caller has made sure), its rows
// written straight from its bytes: the fields are found by the comma rule as the splitter finds
// them, one at a time.
void simpleRawLine(QByteArray& bytes, const char* s, qsizetype n) {
    qsizetype p = 0;
    const bool* ends = fieldEnds().at;
    // The field at p: [begin, end); p moves past its separator. Returns whether another field
    // follows: after blanks, after a comma with more text, or after a comma that ends the line (its
    // empty field).
    auto next = [&](qsizetype& begin, qsizetype& end) {
        begin = p;
        while (p < n && !ends[static_cast<unsigned char>(s[p])])
            ++p;
        end = p;
        while (p < n && blankByte(s[p]))
            ++p;
        if (p < n && s[p] == ',') {
            ++p;
            if (p == n)
                return true;
            while (p < n && blankByte(s[p]))
                ++p;
        }
        return p < n;
    };
    while (p < n && blankByte(s[p]))
        ++p;
    if (p >= n)
        return; // no field
    qsizetype b0, e0, b1, e1;
    if (!next(b0, e0) || !next(b1, e1))
        return; // fewer than three fields
    Stamp stamp;
    if (!readLineStamp(QByteArrayView(s + b0, e0 - b0), QByteArrayView(s + b1, e1 - b1), stamp))
        return; // an unreadable date or time drops the line's samples
    char text[19];
    stamp.writeAscii(text);
    // Room for every row the rest of the line can hold; cut to what was written at the end.
    const qsizetype at = bytes.size();
    bytes.resize(at + (n - p + 1) * 23);
    char* out = bytes.data() + at;
    bool more = true;
    bool first = true;
    while (more) {
        qsizetype begin, end;
        more = next(begin, end);
        if (!first)
            nextSecond(stamp, text);
        first = false;
        std::memcpy(out, text, 19);
        out[19] = ',';
        out += 20;
        for (qsizetype i = begin; i < end; ++i)
            *out++ = s[i];
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    bytes.resize(out - bytes.constData());
}

} // namespace

QByteArray rawCsvFromBytes(const QByteArray& bytes) {
    QByteArray all;
    all.reserve(bytes.size() * 5);
    rawCsvAppend(bytes, all);
    return all;
}

namespace {

// The rows of a raw file's conversion appended to `out`; where `chunk` is above 0, handed to the
// sink and taken out of `out` whenever it holds that many bytes, and what is left at the end.
void rawCsvInto(const QByteArray& bytes, CsvText& out, qsizetype chunk,
                const std::function<void(QByteArrayView)>& sink) {
    if (platform::hasByteOrderMark(bytes)) {
        out.bytes().append(rawCsv(platform::decodeLines(bytes)));
        if (chunk > 0)
            sink(out.bytes());
        return;
    }
    ByteFieldSplitter byteFields;
    FieldSplitter textFields;
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    int index = 0;
    // Lines of plain ASCII are converted as bytes, any other line as the text it decodes to; a
    // data line (a time in it, no "ST") without quotes or NUL straight from its bytes.
    auto line = [&](qsizetype start, const RawLineScan& scan) {
        const qsizetype end = scan.end - d;
        const QByteArrayView bytesOfLine(d + start, end - start);
        if (scan.ascii) {
            const bool data = !scan.st && std::memchr(d + start, ':', static_cast<size_t>(end - start));
            if (data && scan.plain)
                simpleRawLine(out.bytes(), d + start, end - start);
            else
                rawLine(bytesOfLine, index, byteFields, out,
                        [&] { return QString::fromLatin1(bytesOfLine); });
        } else {
            const QString text = platform::decodeCp932Line(bytesOfLine);
            rawLine(QStringView(text), index, textFields, out, [&] { return text; });
        }
        ++index;
        if (chunk > 0 && out.bytes().size() >= chunk) {
            sink(out.bytes());
            out.bytes().resize(0);
        }
    };
    // Lines end at CR LF, CR or LF, as decodeLines reads them.
    const char* const last = d + n;
    qsizetype start = 0;
    while (start < n) {
        const RawLineScan scan = scanRawLine(d + start, last);
        line(start, scan);
        const char* next = scan.end;
        if (next < last)
            next += *next == '\r' && next + 1 < last && next[1] == '\n' ? 2 : 1;
        start = next - d;
    }
    if (chunk > 0 && !out.bytes().isEmpty())
        sink(out.bytes());
}

} // namespace

void rawCsvAppend(const QByteArray& bytes, QByteArray& csv) {
    // Written into the caller's buffer, whose memory is used again from file to file.
    CsvText out;
    out.bytes() = std::move(csv);
    try {
        rawCsvInto(bytes, out, 0, {});
    } catch (...) {
        csv = std::move(out.bytes());
        throw;
    }
    csv = std::move(out.bytes());
}

void rawCsvStream(const QByteArray& bytes, const std::function<void(QByteArrayView)>& sink) {
    // The rows go out in chunks small enough to stay in the processor's cache until written.
    constexpr qsizetype Chunk = 256 * 1024;
    CsvText out;
    out.bytes().reserve(Chunk + 64 * 1024);
    rawCsvInto(bytes, out, Chunk, sink);
}

QByteArray rawIntervalCsv(const QByteArray& bytes, const QDate& day, int first, int last) {
    const QByteArray date = day.toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
    QByteArray kept;
    rawCsvStream(bytes, [&](QByteArrayView chunk) {
        // A sample's row begins with its date and time, "yyyy/mm/dd hh:mm:ss,"; every other row is
        // the header's.
        qsizetype start = 0;
        while (start < chunk.size()) {
            qsizetype end = chunk.indexOf(QByteArrayView("\r\n"), start);
            end = end < 0 ? chunk.size() : end + 2;
            const QByteArrayView row = chunk.sliced(start, end - start);
            start = end;
            const bool sample = row.size() > 20 && row[4] == '/' && row[7] == '/' && row[10] == ' ' &&
                                row[13] == ':' && row[16] == ':' && row[19] == ',';
            if (sample) {
                if (row.first(10) != date)
                    continue;
                const int second = ((row[11] - '0') * 10 + (row[12] - '0')) * 3600 +
                                   ((row[14] - '0') * 10 + (row[15] - '0')) * 60 + (row[17] - '0') * 10 +
                                   (row[18] - '0');
                if (second < first || second >= last)
                    continue;
            }
            kept.append(row);
        }
    });
    return kept;
}

QByteArray periodCsv(const PeriodInputs& in) {
    CsvText out;
    auto item = [&](const char* label, const QString& text) { out.row(QString::fromUtf8(label) + text); };
    item("現場名,", in.page.items[MeasTarget]);
    item("測定場所,", in.page.items[MeasSpot]);
    item("測定位置,", in.page.items[MeasPositionS]);
    item("測定期間,", in.page.date);
    item("規制基準・騒音S,", in.page.items[RegulationS]);
    item("規制基準・騒音V,", in.page.items[RegulationV]);
    item("特記事項,", in.page.items[Notices]);
    item("測定機関,", in.page.items[MeasInstitution]);
    item("測定者,", in.page.items[MeasName]);
    item("S-ALA,", in.page.items[ReferenceS]);
    item("V-ALA,", in.page.items[ReferenceV]);
    QString week = QStringLiteral("施工曜日,");
    for (size_t i = 0; i < 7; ++i)
        if (in.page.week[i])
            week += weekdayLetter(static_cast<int>(i));
    out.row(week);
    item("LED起動時間,", in.page.ledStart);
    item("LED停止時間,", in.page.ledStop);
    out.emptyRow();
    for (const QString& h : headingRows(Headings::Period))
        out.row(h);
    if (!in.la || !in.lv)
        throw DataError(QStringLiteral("日最大値がありません。"));
    for (int d = 0; d < in.dayTexts.size(); ++d) {
        const QString& text = in.dayTexts[d];
        QString row = dateWithWeekday(text);
        for (const auto* table : {in.la, in.lv})
            for (int i = 0; i < LevelStatCount; ++i)
                row += u',' + (*table)[static_cast<size_t>(i)].value(d);
        out.row(row);
    }
    return out.bytes();
}

QByteArray complianceCsv(const data::Compliance& compliance) {
    CsvText out;
    out.row(QStringLiteral("時間帯,") + data::windowText(compliance.window));
    out.row(
        QStringLiteral("日付,曜日,チャンネル,施工日,基準値(dB),レベル,区間数,有効区間数,有効率(%),Leq(dB),"
                       "最大値(dB),最大値の時刻,超過区間数,超過時間(分),超過の区間,判定方法,"
                       "Lmax超過区間数,最大値の平均超過区間数,最大値の90%上端超過区間数,警告"));
    auto channel = [&](const QList<data::ChannelDay>& days, const QString& name, int level) {
        for (const data::ChannelDay& d : days) {
            QStringList runs;
            for (const data::Exceedance& run : d.exceedances)
                runs.append(QStringLiteral("%1-%2(%3)")
                                .arg(minuteOfDayText(run.start), minuteOfDayText(run.end),
                                     data::levelText(run.peak)));
            out.row(QStringList{
                data::isoDate(d.stem), weekdayLetter(d.weekday), name,
                // A calendar day without both day files has no construction flag and no reference.
                !d.recorded         ? QStringLiteral("記録なし")
                : d.constructionDay ? QStringLiteral("施工日")
                                    : QStringLiteral("非施工日"),
                d.recorded ? QString::number(d.reference) : QString(), levelStatName(level),
                QString::number(d.entries), QString::number(d.valid), data::coverageText(d),
                d.leq ? data::levelText(*d.leq) : QString(),
                d.max && d.knownByMethod() ? data::levelText(*d.max) : QString(),
                d.max && d.knownByMethod() ? minuteOfDayText(d.maxTime) : QString(),
                d.knownByMethod() ? QString::number(d.exceededEntries) : QString(),
                d.knownByMethod() ? QString::number(10 * d.exceededEntries) : QString(), runs.join(u' '),
                data::methodTitle(d.method, level), d.recorded ? QString::number(d.lmaxExceeded) : QString(),
                d.maximaMeanExceeded ? QString::number(*d.maximaMeanExceeded) : QString(),
                d.maxima90Exceeded ? QString::number(*d.maxima90Exceeded) : QString(),
                d.rawError.isEmpty()
                    ? d.warning
                    : QStringLiteral("生データを読み込めません（%1）：最大値とイベントは不明")
                          .arg(QString(d.rawError).replace(u',', u'、'))}
                        .join(u','));
        }
    };
    channel(compliance.s, QStringLiteral("騒音"), compliance.sLevel);
    channel(compliance.v, QStringLiteral("振動"), compliance.vLevel);
    return out.bytes();
}

QByteArray eventsCsv(const QList<data::DayEvents>& days) {
    CsvText out;
    out.row(QStringLiteral("日付,チャンネル,しきい値(dB),開始,終了,継続時間(秒),最大値(dB),最大値の時刻,"
                           "Leq(dB),SEL(dB),騒音と振動が同時"));
    for (const data::DayEvents& d : days) {
        for (const auto& [events, threshold, name] :
             {std::tuple{&d.s, &d.sThreshold, "騒音"}, std::tuple{&d.v, &d.vThreshold, "振動"}}) {
            for (const data::Event& e : *events)
                out.row(QStringList{data::isoDate(d.stem), QString::fromUtf8(name),
                                    threshold->has_value() ? data::deciText(**threshold) : QString(),
                                    secondOfDayText(e.start), secondOfDayText(e.end),
                                    QString::number(e.duration()), data::deciText(e.peak),
                                    secondOfDayText(e.peakAt), data::deciText(e.leq), data::deciText(e.sel),
                                    e.coinciding ? QStringLiteral("同時") : QString()}
                            .join(u','));
        }
    }
    return out.bytes();
}

void fileListSort(QStringList& paths) {
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QStringList sortedNames(const data::CardSource& card) {
    QStringList names = card.names();
    fileListSort(names);
    return names;
}

bool saveCsv(const QString& path, const QByteArray& bytes,
             const std::function<bool(const QString&)>& mayReplace) {
    if (platform::fileExists(path) && !mayReplace(path))
        return false;
    platform::writeFileAtomically(path, bytes);
    return true;
}

} // namespace moravel::csv
