/*
 * Reads raw per-second level files into RawChannel. readRawChannel splits the bytes into lines
 * (decoded as a whole after a byte order mark, otherwise as code page 932 line by line) and hands
 * each line to a Placer, which puts every sample at its second of the day and counts what does not
 * fit. loadRawChannel and loadRawDay add the card lookup and turn a missing or unreadable file
 * into an empty channel with a reason. tenMinuteEntries reads one statistic from the day files'
 * ten-minute rows. intervalStats derives Leq, Lmax, Lmin and L_N over a span of seconds.
 */
#include "data/Raw.h"

#include "common/DateText.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "common/LevelStat.h"
#include "common/Text.h"
#include "data/Levels.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace moravel::data {

namespace {

// A sample field: digits with at most one decimal ("063.5", "63", "63.0"), or "---.-".
enum class Sample { Level, Gap, Unreadable };
// Converts to tenths: "063.5" gives 635, and both "63" and "63." give 630. It is unreadable with
// no leading digit, more than four integer digits, a second decimal or any other trailing
// character. deci is written only when the result is Level.
template <class View> Sample readSample(View field, std::int16_t& deci) {
    const qsizetype n = field.size();
    if (n == 5 && unit(field[0]) == u'-' && unit(field[1]) == u'-' && unit(field[2]) == u'-' &&
        unit(field[3]) == u'.' && unit(field[4]) == u'-')
        return Sample::Gap;
    int whole = 0, digits = 0, tenth = -1;
    qsizetype i = 0;
    for (; i < n && unit(field[i]) >= u'0' && unit(field[i]) <= u'9'; ++i) {
        whole = whole * 10 + (unit(field[i]) - u'0');
        if (++digits > 4)
            return Sample::Unreadable;
    }
    if (digits == 0)
        return Sample::Unreadable;
    if (i < n && unit(field[i]) == u'.') {
        ++i;
        if (i < n && unit(field[i]) >= u'0' && unit(field[i]) <= u'9')
            tenth = unit(field[i++]) - u'0';
    }
    if (i != n)
        return Sample::Unreadable;
    const int value = whole * 10 + std::max(tenth, 0);
    // No level the monitor measures comes near 1000 dB, as the day files' reader holds too.
    if (value >= MaxLevel * 10)
        return Sample::Unreadable;
    deci = static_cast<std::int16_t>(value);
    return Sample::Level;
}

// Lays out one channel for one day. Construction sets every second to RawGap. m_given marks each
// second a line has already claimed, whether the sample was a level, a gap or unreadable, so the
// first line to give a second keeps it. m_previous holds the previous line's start second and is
// used only to count lines that are out of order.
class Placer {
public:
    Placer(RawChannel& channel, const QDate& day) : m_c(channel), m_day(day) {
        m_c.seconds.assign(SecondsPerDay, RawGap);
        m_given.assign(SecondsPerDay, false);
    }

    // Fields 0 and 1 are the date and time; field p lands on start + p − 2. For a line at 10:00:00
    // (second 36000), field 4 lands on 36002. Non-data lines and lines with fewer than three
    // fields are skipped without being counted.
    template <class View, class Splitter> void line(View text, Splitter& fields) {
        if (!holdsData(text))
            return;
        const int count = fields.split(text);
        if (count < 3)
            return;
        Stamp stamp;
        if (!readLineStamp(fields[0], fields[1], stamp) ||
            QDate(stamp.year, stamp.month, stamp.day) != m_day) {
            ++m_c.otherDate;
            return;
        }
        const int start = stamp.hour * 3600 + stamp.minute * 60 + stamp.second;
        // Only counted: the line is still placed.
        if (start < m_previous)
            ++m_c.outOfOrder;
        m_previous = start;
        // A line holds a minute: samples past its 60th are not seconds of the next minute, whose
        // own line gives them.
        int second = start;
        for (int p = 2; p < count; ++p, ++second) {
            std::int16_t deci = RawGap;
            Sample kind = readSample(fields[p], deci);
            // Blanks without a comma inside a sample ("4 5.0") make one sample that is no level.
            if (fields.blankAfter(p) && p + 1 < count) {
                kind = Sample::Unreadable;
                while (p + 1 < count && fields.blankAfter(p))
                    ++p;
            }
            // Checked before midnight, so a sample that is past both limits is counted once, as
            // pastSixty.
            if (second - start >= 60) {
                ++m_c.pastSixty;
                continue;
            }
            if (second >= SecondsPerDay) {
                ++m_c.pastMidnight;
                continue;
            }
            // An unreadable sample still claims its second, which stays RawGap.
            if (kind == Sample::Unreadable)
                ++m_c.unreadable;
            if (m_given[static_cast<size_t>(second)]) {
                ++m_c.overlapping;
                continue;
            }
            m_given[static_cast<size_t>(second)] = true;
            if (kind == Sample::Level)
                m_c.seconds[static_cast<size_t>(second)] = deci;
        }
    }

private:
    RawChannel& m_c;
    QDate m_day;
    std::vector<bool> m_given;
    int m_previous = -1;
};

bool isAsciiLine(QByteArrayView line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

} // namespace

QString cardFile(const QString& card, const QString& name) {
    return CardSource(card).path(name);
}

int RawChannel::validSeconds() const {
    return static_cast<int>(
        std::count_if(seconds.begin(), seconds.end(), [](std::int16_t s) { return s != RawGap; }));
}

RawChannel readRawChannel(const QByteArray& bytes, const QDate& day) {
    RawChannel channel;
    Placer placer(channel, day);
    if (platform::hasByteOrderMark(bytes)) {
        FieldSplitter fields;
        for (const QString& line : platform::decodeLines(bytes))
            placer.line(QStringView(line), fields);
        return channel;
    }
    // Code page 932: lines of plain ASCII are read as bytes, any other as the text it decodes to.
    ByteFieldSplitter bytesFields;
    FieldSplitter textFields;
    // Each splitter is kept across lines. Pure ASCII lines skip decoding, and any byte above 0x7F
    // sends the line through decodeCp932Line.
    for (const QByteArrayView line : platform::cp932Lines(bytes)) {
        if (isAsciiLine(line)) {
            placer.line(line, bytesFields);
        } else {
            const QString text = platform::decodeCp932Line(line);
            placer.line(QStringView(text), textFields);
        }
    }
    return channel;
}

// Fills bytes only after a successful read. After a DataError the channel is replaced by a fresh
// one, so counts from a partial read are dropped, and the reason is the shown name followed by the
// error's reason, or by its text on one line.
RawChannel loadRawChannel(const CardSource& card, const QString& name, const QDate& day, QByteArray* bytes) {
    RawChannel channel;
    if (!card.holds(name)) {
        channel.reason = QStringLiteral("%1 がありません。").arg(name);
        channel.missing = true;
        return channel;
    }
    try {
        QByteArray read = card.bytes(name);
        channel = readRawChannel(read, day);
        if (bytes)
            *bytes = std::move(read);
    } catch (const DataError& e) {
        channel = RawChannel();
        channel.reason =
            card.shown(name) + QStringLiteral(": ") + (e.reason().isEmpty() ? oneLine(e.text()) : e.reason());
    }
    return channel;
}

RawDay loadRawDay(const CardSource& card, const QString& stem) {
    RawDay day;
    day.stem = stem;
    const QDate date = QDate::fromString(stem, QStringLiteral("yyyyMMdd"));
    day.s = loadRawChannel(card, stem + QStringLiteral(".LA"), date);
    day.v = loadRawChannel(card, stem + QStringLiteral(".LV"), date);
    return day;
}

// A row needs the date, the time and all LevelStatCount fields. Its minute must be a multiple of
// ten, and minute 800 (13:20) fills slot 80. A later row for the same slot overwrites an earlier
// one, but a field that is not a level leaves the slot as it was.
std::vector<std::int16_t> tenMinuteEntries(const QStringList& lines, int stat) {
    std::vector<std::int16_t> entries(SlotsPerDay, RawGap);
    for (const QString& line : lines) {
        if (!holdsData(QStringView(line)))
            continue;
        const QStringList f = splitFields(line);
        if (f.size() < 2 + LevelStatCount)
            continue;
        // A row stands for the ten minutes that begin at its time.
        const std::optional<int> minute = minuteOfTime(f[1]);
        if (!minute || *minute % 10 != 0)
            continue;
        std::int16_t deci = RawGap;
        if (readSample(QStringView(f[2 + stat]), deci) == Sample::Level)
            entries[static_cast<size_t>(*minute / 10)] = deci;
    }
    return entries;
}

void loadDayFileEntries(const CardSource& card, RawDay& day) {
    // A missing or unreadable file gives an empty vector, not SlotsPerDay gaps, so an empty vector
    // means there is no file.
    auto load = [&](const QString& extension, int stat) {
        const QString name = day.stem + extension;
        try {
            // Anything else under the name (a folder, a broken link) cannot be read: no entries.
            if (card.holds(name))
                return tenMinuteEntries(card.lines(name), stat);
        } catch (const DataError&) {
        }
        return std::vector<std::int16_t>();
    };
    day.sEntries = load(QStringLiteral(".LAC"), L05);
    day.vEntries = load(QStringLiteral(".LVC"), L10);
}

// first is clamped to 0..SecondsPerDay and last to first..SecondsPerDay, so a reversed span is
// empty. Lmax uses a strict comparison, which leaves lmaxAt at the first second holding it. The
// energy term is 10^(v/100) because v is in tenths: 635 (63.5 dB) adds 10^6.35. After the
// descending sort, Lmin is the last value.
IntervalStats intervalStats(const RawChannel& channel, int first, int last) {
    IntervalStats st;
    first = std::clamp(first, 0, SecondsPerDay);
    last = std::clamp(last, first, SecondsPerDay);
    st.first = first;
    st.last = last;
    if (channel.empty())
        return st;
    std::vector<std::int16_t> values;
    values.reserve(static_cast<size_t>(last - first));
    double energy = 0;
    for (int s = first; s < last; ++s) {
        const std::int16_t v = channel.seconds[static_cast<size_t>(s)];
        if (v == RawGap)
            continue;
        if (values.empty() || v > st.lmax) {
            st.lmax = v;
            st.lmaxAt = s;
        }
        values.push_back(v);
        energy += std::pow(10.0, v / 100.0);
    }
    const int n = static_cast<int>(values.size());
    st.valid = n;
    if (n == 0)
        return st;
    st.leq = roundedTenths(energyAverage(energy, n));
    std::sort(values.begin(), values.end(), std::greater<>());
    st.lmin = values.back();
    auto ln = [&](int N) { return values[exceededRank(n, N)]; };
    st.l05 = ln(5);
    st.l10 = ln(10);
    st.l50 = ln(50);
    st.l90 = ln(90);
    st.l95 = ln(95);
    return st;
}

// The sign is written apart from the magnitude, so −5 gives "-0.5" rather than "0.-5", and 635
// gives "63.5".
QString deciText(int deci) {
    const int a = std::abs(deci);
    return QStringLiteral("%1%2.%3").arg(deci < 0 ? QStringLiteral("-") : QString()).arg(a / 10).arg(a % 10);
}

} // namespace moravel::data
