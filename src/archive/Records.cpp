#include "archive/Records.h"

#include "archive/Packing.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace moravel::archive {

namespace {

// The form's byte, then the record compressed as the files are. The first form kept the maxima of
// each entry's fluctuations and its numbers as they are; this one keeps each entry judged by its
// maxima, all the judging takes, and its numbers as differences in planes of bytes: a third fewer
// bytes, unpacked in half the time.
constexpr quint8 FirstForm = 1;
constexpr quint8 Form = 2;
// No record comes near this: the bound on what a damaged record may claim to unpack to.
constexpr qint64 MostRecordBytes = 1 << 22;
// A level's tenths; these two stand for no number and for a level kept as its own double.
constexpr qint16 NoLevel = std::numeric_limits<qint16>::min();
constexpr qint16 OwnDouble = NoLevel + 1;
// start, end, peak, peakAt, leq, sel, coinciding
constexpr quint32 EventFields = 7;

// Values of 16 or 32 bits as planes of bytes, the lowest byte of every value first: the high bytes of
// levels and of times near each other are alike, which the compression finds where the values
// themselves, their bytes interleaved, look random to it.
template <typename T> void writePlanes(QDataStream& out, const std::vector<T>& values) {
    using U = std::make_unsigned_t<T>;
    const size_t n = values.size();
    std::vector<char> planes(n * sizeof(T));
    for (size_t i = 0; i < n; ++i) {
        const U u = static_cast<U>(values[i]);
        for (size_t b = 0; b < sizeof(T); ++b)
            planes[b * n + i] = static_cast<char>((u >> (8 * b)) & 0xffu);
    }
    out << static_cast<quint32>(n);
    out.writeRawData(planes.data(), static_cast<int>(planes.size()));
}

template <typename T> bool readPlanes(QDataStream& in, std::vector<T>& values, quint32 most) {
    using U = std::make_unsigned_t<T>;
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > most)
        return false;
    std::vector<unsigned char> planes(static_cast<size_t>(n) * sizeof(T));
    if (in.readRawData(reinterpret_cast<char*>(planes.data()), static_cast<int>(planes.size())) !=
        static_cast<int>(planes.size()))
        return false;
    values.resize(n);
    for (size_t i = 0; i < n; ++i) {
        U u = 0;
        for (size_t b = 0; b < sizeof(T); ++b)
            u = static_cast<U>(u | static_cast<U>(static_cast<U>(planes[b * n + i]) << (8 * b)));
        values[i] = static_cast<T>(u);
    }
    return true;
}

// The first form's arrays: the values' own bytes, little-endian.
template <typename T> bool readArray(QDataStream& in, std::vector<T>& values, quint32 most) {
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > most)
        return false;
    std::vector<T> little(n);
    if (in.readRawData(reinterpret_cast<char*>(little.data()), static_cast<int>(n * sizeof(T))) !=
        static_cast<int>(n * sizeof(T)))
        return false;
    values.resize(n);
    qFromLittleEndian<T>(little.data(), static_cast<qsizetype>(n), values.data());
    return true;
}

// A level of tenths as a double, t / 10.0 to the bit: looked up for the levels a monitor measures, a
// division being the dearest step of reading a year of records.
constexpr int TabledTenths = 2048;
const std::array<double, TabledTenths>& tenthsTable() {
    static const std::array<double, TabledTenths> table = [] {
        std::array<double, TabledTenths> t{};
        for (int i = 0; i < TabledTenths; ++i)
            t[static_cast<size_t>(i)] = i / 10.0;
        return t;
    }();
    return table;
}

// Levels as their tenths, each that a tenth does not give back bit for bit (or no tenth of 16 bits
// holds) as its own double after them.
using Levels = std::array<double, data::SlotsPerDay>;

template <size_t N> void writeLevels(QDataStream& out, const std::array<const Levels*, N>& levels) {
    std::vector<qint16> tenths;
    tenths.reserve(N * data::SlotsPerDay);
    QList<double> own;
    for (const auto* stat : levels)
        for (const double v : *stat) {
            if (std::isnan(v)) {
                tenths.push_back(NoLevel);
                continue;
            }
            const double scaled = std::round(v * 10);
            if (std::fabs(scaled) < 32000 && scaled / 10 == v && !(v == 0 && std::signbit(v))) {
                tenths.push_back(static_cast<qint16>(scaled));
                continue;
            }
            tenths.push_back(OwnDouble);
            own.append(v);
        }
    // Each entry as its difference from the one before (of 16 bits, wrapping): levels of entries
    // next to each other differ by little.
    for (size_t row = 0; row < N; ++row)
        for (size_t i = (row + 1) * data::SlotsPerDay - 1; i > row * data::SlotsPerDay; --i)
            tenths[i] =
                static_cast<qint16>(static_cast<quint16>(tenths[i]) - static_cast<quint16>(tenths[i - 1]));
    writePlanes(out, tenths);
    out << own;
}

template <size_t N> bool readLevels(QDataStream& in, quint8 form, const std::array<Levels*, N>& levels) {
    std::vector<qint16> tenths;
    QList<double> own;
    constexpr quint32 count = static_cast<quint32>(N * data::SlotsPerDay);
    if (form == FirstForm ? !readArray(in, tenths, count) : !readPlanes(in, tenths, count))
        return false;
    if (tenths.size() != count)
        return false;
    if (form != FirstForm)
        for (size_t row = 0; row < N; ++row)
            for (size_t i = row * data::SlotsPerDay + 1; i < (row + 1) * data::SlotsPerDay; ++i)
                tenths[i] = static_cast<qint16>(static_cast<quint16>(tenths[i]) +
                                                static_cast<quint16>(tenths[i - 1]));
    in >> own;
    qsizetype nextOwn = 0;
    size_t i = 0;
    const std::array<double, TabledTenths>& table = tenthsTable();
    for (auto* stat : levels)
        for (double& v : *stat) {
            const qint16 t = tenths[i++];
            if (t >= 0 && t < TabledTenths)
                v = table[static_cast<size_t>(t)];
            else if (t == NoLevel)
                v = std::numeric_limits<double>::quiet_NaN();
            else if (t != OwnDouble)
                v = t / 10.0;
            else if (nextOwn < own.size())
                v = own[nextOwn++];
            else
                return false;
        }
    return nextOwn == own.size();
}

void writeChannel(QDataStream& out, const data::DayRecord::Channel& c) {
    out << c.file;
    quint8 week = 0;
    for (int i = 0; i < 7; ++i)
        week |= c.week[static_cast<size_t>(i)] ? quint8(1u << i) : quint8(0);
    out << week << c.reference.has_value() << qint32(c.reference.value_or(0)) << c.referenceLine;
    std::array<const Levels*, LevelStatCount> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = &c.values[i];
    writeLevels(out, values);
    out << static_cast<quint32>(c.broken.size());
    for (const data::BrokenLevel& b : c.broken)
        out << qint32(b.slot) << qint32(b.stat) << b.text;
    out << c.events.has_value();
    if (c.events) {
        // A field of every event after another, its times from the end of the event before and from
        // its own start (of 32 bits, wrapping).
        const size_t n = static_cast<size_t>(c.events->size());
        std::vector<qint32> fields(n * EventFields);
        quint32 end = 0;
        for (size_t k = 0; k < n; ++k) {
            const data::Event& e = (*c.events)[static_cast<qsizetype>(k)];
            const quint32 start = static_cast<quint32>(e.start);
            const quint32 f[EventFields] = {start - end,
                                            static_cast<quint32>(e.end) - start,
                                            static_cast<quint32>(e.peak),
                                            static_cast<quint32>(e.peakAt) - start,
                                            static_cast<quint32>(e.leq),
                                            static_cast<quint32>(e.sel),
                                            e.coinciding ? 1u : 0u};
            for (size_t j = 0; j < EventFields; ++j)
                fields[j * n + k] = static_cast<qint32>(f[j]);
            end = static_cast<quint32>(e.end);
        }
        writePlanes(out, fields);
    }
    out << c.maxima.has_value();
    if (c.maxima)
        writeLevels(out, std::array<const Levels*, 2>{&c.maxima->mean, &c.maxima->upper});
}

bool readChannel(QDataStream& in, quint8 form, data::DayRecord::Channel& c) {
    quint8 week = 0;
    bool hasReference = false;
    qint32 reference = 0;
    in >> c.file >> week >> hasReference >> reference >> c.referenceLine;
    for (int i = 0; i < 7; ++i)
        c.week[static_cast<size_t>(i)] = (week >> i) & 1u;
    if (hasReference)
        c.reference = reference;
    std::array<Levels*, LevelStatCount> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = &c.values[i];
    if (!readLevels(in, form, values))
        return false;
    quint32 broken = 0;
    in >> broken;
    if (in.status() != QDataStream::Ok || broken > LevelStatCount * data::SlotsPerDay)
        return false;
    for (quint32 k = 0; k < broken; ++k) {
        qint32 slot = 0, stat = 0;
        QString text;
        in >> slot >> stat >> text;
        c.broken.append({slot, stat, text});
    }
    bool hasEvents = false;
    in >> hasEvents;
    if (hasEvents) {
        std::vector<qint32> fields;
        if (form == FirstForm ? !readArray(in, fields, EventFields * 86400u)
                              : !readPlanes(in, fields, EventFields * 86400u))
            return false;
        if (fields.size() % EventFields != 0)
            return false;
        const size_t n = fields.size() / EventFields;
        QList<data::Event> events;
        events.reserve(static_cast<qsizetype>(n));
        if (form == FirstForm) {
            for (size_t k = 0; k < fields.size(); k += EventFields)
                events.append({fields[k], fields[k + 1], fields[k + 2], fields[k + 3], fields[k + 4],
                               fields[k + 5], fields[k + 6] != 0});
        } else {
            quint32 end = 0;
            for (size_t k = 0; k < n; ++k) {
                auto field = [&](size_t j) { return static_cast<quint32>(fields[j * n + k]); };
                const quint32 start = end + field(0);
                end = start + field(1);
                events.append({static_cast<int>(start), static_cast<int>(end), static_cast<int>(field(2)),
                               static_cast<int>(start + field(3)), static_cast<int>(field(4)),
                               static_cast<int>(field(5)), field(6) != 0});
            }
        }
        c.events = std::move(events);
    }
    bool hasMaxima = false;
    in >> hasMaxima;
    if (hasMaxima && form == Form) {
        data::JudgedMaxima judged;
        if (!readLevels(in, form, std::array<Levels*, 2>{&judged.mean, &judged.upper}))
            return false;
        c.maxima = judged;
    } else if (hasMaxima) {
        // The first form kept every entry's maxima, judged as they are read.
        std::vector<quint16> counts;
        std::vector<qint16> maxima;
        if (!readArray(in, counts, data::SlotsPerDay) || counts.size() != data::SlotsPerDay ||
            !readArray(in, maxima, 86400u))
            return false;
        data::EntryMaxima m;
        m.reserve(maxima.size());
        size_t at = 0;
        for (size_t slot = 0; slot < counts.size(); ++slot) {
            if (counts[slot] > maxima.size() - at)
                return false;
            m.append(slot, maxima.data() + at, maxima.data() + at + counts[slot]);
            at += counts[slot];
        }
        if (at != maxima.size())
            return false;
        c.maxima = data::judgedMaxima(m);
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

std::optional<QByteArray> recordBytes(const data::DayRecord& record) {
    if (!record.s.rawError.isEmpty() || !record.v.rawError.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    writeChannel(out, record.s);
    writeChannel(out, record.v);
    const QByteArray packed = pack(bytes);
    if (packed.isEmpty())
        return std::nullopt;
    return char(Form) + packed;
}

bool readRecord(const QString& stem, const QByteArray& bytes, data::DayRecord& record) {
    const quint8 form = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.front());
    if (form != Form && form != FirstForm)
        return false;
    const std::optional<QByteArray> body = unpackUpTo(bytes.sliced(1), MostRecordBytes);
    if (!body)
        return false;
    QDataStream in(*body);
    in.setVersion(QDataStream::Qt_6_0);
    record.stem = stem;
    return readChannel(in, form, record.s) && readChannel(in, form, record.v) && in.atEnd();
}

} // namespace moravel::archive
