#include "archive/Records.h"

#include "archive/Packing.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace moravel::archive {

namespace {

// The form's byte, then the record compressed as the files are.
constexpr quint8 Form = 1;
// No record comes near this: the bound on what a damaged record may claim to unpack to.
constexpr qint64 MostRecordBytes = 1 << 22;
// A level's tenths; these two stand for no number and for a level kept as its own double.
constexpr qint16 NoLevel = std::numeric_limits<qint16>::min();
constexpr qint16 OwnDouble = NoLevel + 1;

template <typename T> void writeArray(QDataStream& out, const std::vector<T>& values) {
    std::vector<T> little(values.size());
    qToLittleEndian<T>(values.data(), static_cast<qsizetype>(values.size()), little.data());
    out << static_cast<quint32>(values.size());
    out.writeRawData(reinterpret_cast<const char*>(little.data()),
                     static_cast<int>(little.size() * sizeof(T)));
}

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

bool writeChannel(QDataStream& out, const data::DayRecord::Channel& c) {
    out << c.file;
    quint8 week = 0;
    for (int i = 0; i < 7; ++i)
        week |= c.week[static_cast<size_t>(i)] ? quint8(1u << i) : quint8(0);
    out << week << c.reference.has_value() << qint32(c.reference.value_or(0)) << c.referenceLine;
    std::vector<qint16> tenths;
    tenths.reserve(LevelStatCount * data::SlotsPerDay);
    QList<double> own;
    for (const auto& stat : c.values)
        for (const double v : stat) {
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
    writeArray(out, tenths);
    out << own;
    out << static_cast<quint32>(c.broken.size());
    for (const data::BrokenLevel& b : c.broken)
        out << qint32(b.slot) << qint32(b.stat) << b.text;
    out << c.events.has_value();
    if (c.events) {
        std::vector<qint32> fields;
        fields.reserve(static_cast<size_t>(c.events->size()) * 7);
        for (const data::Event& e : *c.events)
            for (const int f : {e.start, e.end, e.peak, e.peakAt, e.leq, e.sel, e.coinciding ? 1 : 0})
                fields.push_back(f);
        writeArray(out, fields);
    }
    out << c.maxima.has_value();
    if (c.maxima) {
        // The maxima are seconds of a raw file: tenths that fit 16 bits, at most 600 an entry.
        std::vector<quint16> counts;
        std::vector<qint16> maxima;
        for (size_t slot = 0; slot < data::SlotsPerDay; ++slot) {
            const data::EntryMaxima::Entry entry = (*c.maxima)[slot];
            if (entry.size() > data::SecondsPerSlot)
                return false;
            counts.push_back(static_cast<quint16>(entry.size()));
            for (const int m : entry) {
                if (m < std::numeric_limits<qint16>::min() || m > std::numeric_limits<qint16>::max())
                    return false;
                maxima.push_back(static_cast<qint16>(m));
            }
        }
        writeArray(out, counts);
        writeArray(out, maxima);
    }
    return true;
}

bool readChannel(QDataStream& in, data::DayRecord::Channel& c) {
    quint8 week = 0;
    bool hasReference = false;
    qint32 reference = 0;
    in >> c.file >> week >> hasReference >> reference >> c.referenceLine;
    for (int i = 0; i < 7; ++i)
        c.week[static_cast<size_t>(i)] = (week >> i) & 1u;
    if (hasReference)
        c.reference = reference;
    std::vector<qint16> tenths;
    QList<double> own;
    if (!readArray(in, tenths, LevelStatCount * data::SlotsPerDay) ||
        tenths.size() != LevelStatCount * data::SlotsPerDay)
        return false;
    in >> own;
    qsizetype nextOwn = 0;
    size_t i = 0;
    const std::array<double, TabledTenths>& table = tenthsTable();
    for (auto& stat : c.values)
        for (double& v : stat) {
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
        if (!readArray(in, fields, 7u * 86400u) || fields.size() % 7 != 0)
            return false;
        QList<data::Event> events;
        events.reserve(static_cast<qsizetype>(fields.size() / 7));
        for (size_t k = 0; k < fields.size(); k += 7)
            events.append({fields[k], fields[k + 1], fields[k + 2], fields[k + 3], fields[k + 4],
                           fields[k + 5], fields[k + 6] != 0});
        c.events = std::move(events);
    }
    bool hasMaxima = false;
    in >> hasMaxima;
    if (hasMaxima) {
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
        c.maxima = std::move(m);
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
    if (!writeChannel(out, record.s) || !writeChannel(out, record.v))
        return std::nullopt;
    const QByteArray packed = pack(bytes);
    if (packed.isEmpty())
        return std::nullopt;
    return char(Form) + packed;
}

bool readRecord(const QString& stem, const QByteArray& bytes, data::DayRecord& record) {
    if (bytes.isEmpty() || static_cast<quint8>(bytes.front()) != Form)
        return false;
    const std::optional<QByteArray> body = unpackUpTo(bytes.sliced(1), MostRecordBytes);
    if (!body)
        return false;
    QDataStream in(*body);
    in.setVersion(QDataStream::Qt_6_0);
    record.stem = stem;
    return readChannel(in, record.s) && readChannel(in, record.v) && in.atEnd();
}

} // namespace moravel::archive
