/*
 * Judges a card's days against their reference levels. dayRecord takes the reference, the week
 * line and the interval values of a day's .LAC (channel s) and .LVC (channel v, judged as
 * vibration), and addEvents then adds the raw-second events and the maxima of each interval.
 * complianceOfChannel picks one value per ten-minute interval by the chosen method, counts the
 * intervals above the reference, joins adjacent ones into exceedance runs and energy-averages Leq.
 * complianceOf runs it over every day and can fill gaps in the calendar. The remaining functions
 * turn a ChannelDay into table cells and texts.
 */
#include "data/Compliance.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "common/Text.h"
#include "data/DayHeader.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <functional>
#include <future>

namespace moravel::data {

namespace {

std::optional<int> referenceOf(const QStringList& lines, int index, const QString& key) {
    // A missing line gives nothing, and so does a line that is no integer once every occurrence of
    // key is removed. For example, "S-ALA,70" with the key "S-ALA," gives 70.
    if (index >= lines.size())
        return std::nullopt;
    QString text = lines[index];
    text.remove(key);
    int value = 0;
    if (!tryToInt(text, value))
        return std::nullopt;
    return value;
}

std::array<bool, 7> weekOf(const QStringList& lines) {
    // The construction-day week sits at index 13. A shorter file, or a line that parseWeekLine
    // rejects, gives a week with no construction days.
    if (lines.size() <= 13)
        return {};
    return parseWeekLine(lines[13]).value_or(std::array<bool, 7>{});
}

} // namespace

QString methodName(Method method) {
    switch (method) {
    case Method::Lmax:
        return QStringLiteral("lmax");
    case Method::MaximaMean:
        return QStringLiteral("maxima-mean");
    case Method::Maxima90:
        return QStringLiteral("maxima-90");
    case Method::Statistic:
        // Statistic breaks out to the shared return below, which also names any value outside the
        // four enumerators.
        break;
    }
    return QStringLiteral("statistic");
}

std::optional<Method> methodOf(const QString& name) {
    // offeredMethods(false) holds all four methods, so each name that methodName gives maps back
    // to its method; any other text gives nothing.
    for (Method m : offeredMethods(false))
        if (methodName(m) == name)
            return m;
    return std::nullopt;
}

QString methodTitle(Method method, int level) {
    switch (method) {
    case Method::Lmax:
        return QStringLiteral("Lmax（参考）");
    case Method::MaximaMean:
        return QStringLiteral("最大値の平均");
    case Method::Maxima90:
        return QStringLiteral("最大値の90%上端");
    case Method::Statistic:
        break;
    }
    return QStringLiteral("統計値（%1）").arg(levelStatName(level));
}

bool byMaxima(Method method) {
    return method == Method::MaximaMean || method == Method::Maxima90;
}

QList<Method> practiceMethods(bool vibration) {
    // Vibration has no 90 % upper-end method, and offeredMethods below adds Lmax for the other
    // channel only.
    if (vibration)
        return {Method::Statistic, Method::MaximaMean};
    return {Method::Statistic, Method::MaximaMean, Method::Maxima90};
}

QList<Method> offeredMethods(bool vibration) {
    QList<Method> methods = practiceMethods(vibration);
    if (!vibration)
        methods.append(Method::Lmax);
    return methods;
}

QList<Method> warningMethods(bool vibration) {
    // These are the maxima methods whose exceedance marks an interval as a warning in
    // complianceOfChannel when the chosen method sees none there.
    if (vibration)
        return {Method::MaximaMean};
    return {Method::MaximaMean, Method::Maxima90};
}

std::array<double, SlotsPerDay> maximaValues(const EntryMaxima& maxima, Method method) {
    std::array<double, SlotsPerDay> values;
    for (int slot = 0; slot < SlotsPerDay; ++slot) {
        const EntryMaxima::Entry p = maxima[static_cast<size_t>(slot)];
        const int n = static_cast<int>(p.size());
        // An interval without maxima gets NaN, which the judging treats as no value.
        if (n == 0) {
            values[static_cast<size_t>(slot)] = std::nan("");
            continue;
        }
        if (method == Method::Maxima90) {
            // The rank-th from the highest: the highest itself for 20 maxima or fewer.
            const size_t rank = exceededRank(n, 5);
            const int upper =
                rank == 0 ? *std::max_element(p.begin(), p.end()) : valueFromTop(p.begin(), p.end(), rank);
            // Maxima are integers in tenths of a decibel, so 653 gives 65.3.
            values[static_cast<size_t>(slot)] = upper / 10.0;
        } else {
            long sum = 0;
            for (int v : p)
                sum += v;
            // Tenths of a decibel: the mean to a tenth, half away from zero (levels are not negative).
            values[static_cast<size_t>(slot)] = static_cast<double>((2 * sum + n) / (2 * n)) / 10.0;
        }
    }
    return values;
}

JudgedMaxima judgedMaxima(const EntryMaxima& maxima) {
    return {maximaValues(maxima, Method::MaximaMean), maximaValues(maxima, Method::Maxima90)};
}

DayRecord dayRecord(const QString& stem, const QStringList& lac, const QStringList& lvc, const DayValues& s,
                    const DayValues& v) {
    DayRecord r;
    r.stem = stem;
    // The reference sits at index 9 of the .LAC and at index 11 of the .LVC. The raw line is kept
    // so that a later error can quote it, and value() gives an empty text where the file is
    // shorter.
    r.s.file = stem + QStringLiteral(".LAC");
    r.s.week = weekOf(lac);
    r.s.reference = referenceOf(lac, 9, QStringLiteral("S-ALA,"));
    r.s.referenceLine = lac.value(9);
    r.s.values = s;
    r.v.file = stem + QStringLiteral(".LVC");
    r.v.week = weekOf(lvc);
    r.v.reference = referenceOf(lvc, 11, QStringLiteral("V-ALA,"));
    r.v.referenceLine = lvc.value(11);
    r.v.values = v;
    return r;
}

QString levelText(double level) {
    // The one-decimal form is kept when it reads back as the same double: 65.0 gives "65.0", while
    // 65.55 needs the shortest exact form, "65.55".
    const QString oneDecimal = QString::number(level, 'f', 1);
    if (oneDecimal.toDouble() == level)
        return oneDecimal;
    return QString::number(level, 'f', QLocale::FloatingPointShortest);
}

QString windowText(const TimeWindow& window) {
    // Equal start and stop stand for the whole day, which is also how complianceOfChannel takes
    // them when it picks events.
    if (window.start == window.stop)
        return QStringLiteral("00:00-24:00");
    return minuteOfDayText(window.start) + u'-' + minuteOfDayText(window.stop);
}

QStringList complianceHeadings() {
    return {QStringLiteral("日付"),      QStringLiteral("施工日"), QStringLiteral("基準値"),
            QStringLiteral("有効/区間"), QStringLiteral("有効率"), QStringLiteral("Leq"),
            QStringLiteral("最大値"),    QStringLiteral("時刻"),   QStringLiteral("超過(分)")};
}

QStringList complianceCells(const ChannelDay& d) {
    const QString none = QStringLiteral("－");
    const QString date =
        d.stem.left(4) + u'/' + d.stem.mid(4, 2) + u'/' + d.stem.mid(6, 2) + weekdayMark(d.weekday);
    const QString coverage = d.entries > 0 ? coverageText(d) + u'%' : none;
    // A day with no file in the period shows a dash in every cell except the date, the "0/entries"
    // count and the coverage.
    if (!d.recorded)
        return {date, none, none, QStringLiteral("0/%1").arg(d.entries), coverage, none, none, none, none};
    // When knownByMethod() fails, the maximum, its time and the exceeded minutes read 不明, while
    // Leq is still shown.
    if (!d.knownByMethod()) {
        const QString unknown = QStringLiteral("不明");
        return {date,
                d.constructionDay ? QStringLiteral("○") : none,
                QString::number(d.reference),
                QStringLiteral("%1/%2").arg(d.valid).arg(d.entries),
                coverage,
                d.leq ? levelText(*d.leq) : none,
                unknown,
                unknown,
                unknown};
    }
    return {date,
            d.constructionDay ? QStringLiteral("○") : none,
            QString::number(d.reference),
            QStringLiteral("%1/%2").arg(d.valid).arg(d.entries),
            coverage,
            d.leq ? levelText(*d.leq) : none,
            d.max ? levelText(*d.max) : none,
            d.max ? minuteOfDayText(d.maxTime) : none,
            QString::number(10 * d.exceededEntries)};
}

QString warningCell(const ChannelDay& day, const QString& unit) {
    // A raw file that failed makes the warning unknown; complianceOfChannel also zeroes
    // warningEntries in that case.
    if (!day.rawError.isEmpty())
        return QStringLiteral("不明");
    return day.warningEntries > 0 ? QStringLiteral("※%1").arg(day.warningEntries) + unit
                                  : QStringLiteral("－");
}

QString coverageText(const ChannelDay& day) {
    // Valid intervals over the window's intervals, to one decimal: 50 of 60 gives "83.3". The text
    // is empty when the window holds none.
    return day.entries > 0 ? QString::number(100.0 * day.valid / day.entries, 'f', 1) : QString();
}

QString isoDate(const QString& stem) {
    // Takes the stem's characters as they stand, without checking that they form a date.
    return stem.left(4) + u'-' + stem.mid(4, 2) + u'-' + stem.mid(6, 2);
}

namespace {

// The date of a stem yyyymmdd, read as its eight digits where it is that (a long period reads many),
// else as QDate reads it; invalid where it is no date.
QDate dateOfStem(const QString& stem) {
    if (stem.size() == 8 &&
        std::all_of(stem.begin(), stem.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        auto number = [&](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i)
                n = 10 * n + (stem[i].unicode() - u'0');
            return n;
        };
        return QDate(number(0, 4), number(4, 2), number(6, 2));
    }
    return QDate::fromString(stem, QStringLiteral("yyyyMMdd"));
}

} // namespace

std::array<double, SlotsPerDay> judgedValues(const DayRecord::Channel& channel, int level, Method method) {
    switch (method) {
    // Mirrors the value choice of complianceOfChannel; a maxima method with no maxima read gives
    // NaN for every interval.
    case Method::Statistic:
        return channel.values[static_cast<size_t>(level)];
    case Method::Lmax:
        return channel.values[Lmax];
    default:
        if (channel.maxima)
            return method == Method::MaximaMean ? channel.maxima->mean : channel.maxima->upper;
        std::array<double, SlotsPerDay> none;
        none.fill(std::nan(""));
        return none;
    }
}

ChannelDay complianceOfChannel(const QString& stem, const DayRecord::Channel& channel,
                               const TimeWindow& window, int level, Method method, bool vibration) {
    ChannelDay d;
    d.stem = stem;
    d.method = method;
    d.rawError = channel.rawError;
    const QDate date = dateOfStem(stem);
    // The checks run in order: the stem, then the reference, then the broken levels. The first
    // failure throws, and the later checks are not run.
    if (!date.isValid())
        throw DataError(QStringLiteral("「%1」は日付ではありません。").arg(stem));
    if (!channel.reference)
        throw DataError(channel.file +
                        QStringLiteral("\r\nは破損しています。基準値の行「%1」が整数ではありません。")
                            .arg(excerpt(channel.referenceLine)));
    for (const BrokenLevel& b : channel.broken) {
        // Only broken levels inside the window stop the judging. Text that reads as a number is
        // reported as out of range, and any other text as not a number.
        if (!window.contains(10 * b.slot))
            continue;
        double v = 0;
        const QString what = tryLevelValue(b.text, v) ? QStringLiteral("は測定値としてありえない大きさです。")
                                                      : QStringLiteral("は数値ではありません。");
        throw DataError(channel.file +
                        QStringLiteral("\r\nは破損しています。%1の%2「%3」")
                            .arg(minuteOfDayText(10 * b.slot), levelStatName(b.stat), excerpt(b.text)) +
                        what);
    }
    // dayOfWeek is 1 for Monday, so weekday runs from Monday = 0 to Sunday = 6, which is the index
    // into the week line.
    d.weekday = date.dayOfWeek() - 1;
    d.constructionDay = channel.week[static_cast<size_t>(d.weekday)];
    d.reference = *channel.reference;
    // The judged value of each interval; the maxima of the raw seconds where they are read.
    const std::array<double, SlotsPerDay> none = [] {
        std::array<double, SlotsPerDay> a;
        a.fill(std::nan(""));
        return a;
    }();
    const QList<Event> noEvents;
    const QList<Event>& events = channel.events ? *channel.events : noEvents;
    const std::array<double, SlotsPerDay>& maximaMean = channel.maxima ? channel.maxima->mean : none;
    const std::array<double, SlotsPerDay>& maxima90 = channel.maxima ? channel.maxima->upper : none;
    // The judged row follows the method, as judgedValues does. measured, the statistic at level,
    // decides validity whatever the method.
    const std::array<double, SlotsPerDay>& values = method == Method::Statistic
                                                        ? channel.values[static_cast<size_t>(level)]
                                                    : method == Method::Lmax       ? channel.values[Lmax]
                                                    : method == Method::MaximaMean ? maximaMean
                                                                                   : maxima90;
    const auto& measured = channel.values[static_cast<size_t>(level)];
    const auto& lmaxes = channel.values[Lmax];
    const auto& leqs = channel.values[Leq];
    const QList<Method> warning = warningMethods(vibration);
    d.hasEvents = channel.events.has_value();
    // For the whole day every event is kept. Otherwise an event is kept only when the interval
    // holding its second end − 1 lies in the window.
    if (channel.events && window.start == window.stop) {
        d.events = events; // the whole day: every event
    } else if (channel.events) {
        for (const Event& e : events)
            if (window.contains(10 * ((e.end - 1) / SecondsPerSlot)))
                d.events.append(e);
    }
    if (channel.maxima) {
        // The counts are present only when maxima were read, so an empty optional tells "not
        // counted" apart from zero.
        d.maximaMeanExceeded = 0;
        // Vibration is judged by no 90 % range of the maxima, unless a caller asks for it by method.
        if (!vibration)
            d.maxima90Exceeded = 0;
    }
    double energy = 0;
    int leqCount = 0;
    Exceedance* run = nullptr;
    int previous = -2; // the interval before, to tell a run that goes on
    for (int slot = 0; slot < SlotsPerDay; ++slot) {
        if (!window.contains(10 * slot))
            continue;
        ++d.entries;
        if (!std::isnan(leqs[static_cast<size_t>(slot)])) {
            energy += levelEnergy(leqs[static_cast<size_t>(slot)]);
            ++leqCount;
        }
        // What the maxima find, and whether the chosen method misses it.
        auto above = [&](const std::array<double, SlotsPerDay>& a) {
            const double x = a[static_cast<size_t>(slot)];
            return !std::isnan(x) && x > d.reference;
        };
        const bool byLmax = above(lmaxes), byMean = above(maximaMean), by90 = above(maxima90);
        d.lmaxExceeded += byLmax ? 1 : 0;
        if (d.maximaMeanExceeded)
            *d.maximaMeanExceeded += byMean ? 1 : 0;
        if (d.maxima90Exceeded)
            *d.maxima90Exceeded += by90 ? 1 : 0;
        const double v = values[static_cast<size_t>(slot)];
        const bool chosen = !std::isnan(v) && v > d.reference;
        // An interval counts as a warning when the chosen method keeps it at or under the
        // reference while another warning method finds it above. For example, Statistic at 63.0
        // against a reference of 65, with a maxima mean of 66.1, counts one.
        if (!chosen && ((byMean && method != Method::MaximaMean && warning.contains(Method::MaximaMean)) ||
                        (by90 && method != Method::Maxima90 && warning.contains(Method::Maxima90))))
            ++d.warningEntries;
        if (!std::isnan(measured[static_cast<size_t>(slot)]))
            ++d.valid;
        if (std::isnan(v)) {
            // With no judged value, a maxima method counts the interval as unjudged if its
            // statistic was measured, and any run ends.
            d.unjudged += byMaxima(method) && !std::isnan(measured[static_cast<size_t>(slot)]) ? 1 : 0;
            run = nullptr;
            continue;
        }
        // The strict > keeps the earliest interval of an equal maximum as maxTime.
        if (!d.max || v > *d.max) {
            d.max = v;
            d.maxTime = 10 * slot;
        }
        if (v > d.reference) {
            ++d.exceededEntries;
            if (!run || previous != slot - 1) {
                // A new run starts at 10*slot with entries 0 and peak v; the lines below then
                // count this interval in it.
                d.exceedances.append({10 * slot, 10 * slot + 10, 0, v});
                run = &d.exceedances.last();
            }
            run->end = 10 * slot + 10;
            ++run->entries;
            run->peak = std::max(run->peak, v);
            previous = slot;
        } else {
            run = nullptr;
        }
    }
    // Leq is the energy average of the window's measured Leq values, rounded to tenths. It stays
    // empty when none was measured.
    if (leqCount > 0)
        d.leq = roundedTenths(energyAverage(energy, leqCount)) / 10.0;
    if (!d.rawError.isEmpty())
        d.warningEntries = 0;
    if (d.warningEntries > 0)
        d.warning = maximaWarning(d.warningEntries);
    return d;
}

Compliance complianceOf(const QList<DayRecord>& days, const TimeWindow& window, int sLevel, int vLevel,
                        const QString& first, const QString& last, Method sMethod, Method vMethod) {
    Compliance c = complianceOf(days, window, sLevel, vLevel, sMethod, vMethod);
    const QDate from = QDate::fromString(first, QStringLiteral("yyyyMMdd"));
    const QDate to = QDate::fromString(last, QStringLiteral("yyyyMMdd"));
    // A period that does not parse, runs backwards or spans more than 366 days is returned with
    // only the loaded days.
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > 366)
        return c;
    int entries = 0;
    for (int slot = 0; slot < SlotsPerDay; ++slot)
        entries += window.contains(10 * slot) ? 1 : 0;
    Compliance all = c;
    all.s.clear();
    all.v.clear();
    qsizetype k = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const QString stem = d.toString(QStringLiteral("yyyyMMdd"));
        // Walks the calendar and the judged days in step, so the judged days merge only when they
        // are in date order. Each calendar day without a match becomes an unrecorded day on both
        // channels.
        if (k < c.s.size() && c.s[k].stem == stem) {
            all.s.append(c.s[k]);
            all.v.append(c.v[k]);
            ++k;
            continue;
        }
        ChannelDay none;
        none.stem = stem;
        none.recorded = false;
        none.weekday = d.dayOfWeek() - 1;
        none.entries = entries;
        all.s.append(none);
        all.v.append(none);
    }
    // Days outside the calendar range, or out of order, stay as they were given.
    for (; k < c.s.size(); ++k) {
        all.s.append(c.s[k]);
        all.v.append(c.v[k]);
    }
    return all;
}

Compliance complianceOf(const QList<DayRecord>& days, const TimeWindow& window, int sLevel, int vLevel,
                        Method sMethod, Method vMethod) {
    Compliance s;
    s.window = window;
    s.sLevel = sLevel;
    s.vLevel = vLevel;
    s.sMethod = sMethod;
    s.vMethod = vMethod;
    auto judge = [&](qsizetype from, qsizetype to, QList<ChannelDay>& sDays, QList<ChannelDay>& vDays) {
        for (qsizetype i = from; i < to; ++i) {
            sDays.append(complianceOfChannel(days[i].stem, days[i].s, window, sLevel, sMethod, false));
            vDays.append(complianceOfChannel(days[i].stem, days[i].v, window, vLevel, vMethod, true));
        }
    };
    // A long period (an archived site's year) is judged in two halves at once; the first day that
    // cannot be judged is the one named, as one after another.
    const qsizetype n = days.size();
    // Under 64 days the whole judging runs on this thread.
    if (n < 64) {
        judge(0, n, s.s, s.v);
        return s;
    }
    QList<ChannelDay> sLater, vLater;
    // The second half fills its own lists on another thread; they are appended after the first
    // half, so the days keep their order.
    auto later = std::async(std::launch::async, judge, n / 2, n, std::ref(sLater), std::ref(vLater));
    try {
        judge(0, n / 2, s.s, s.v);
    } catch (...) {
        // The other half writes sLater and vLater, which live in this frame, so it must finish
        // before rethrowing. Its own error is dropped, so the earlier day is the one named.
        later.wait();
        throw;
    }
    // get() rethrows an error of the second half only when the first half was judged without one.
    later.get();
    s.s += sLater;
    s.v += vLater;
    return s;
}

void addEvents(DayRecord& day, const RawDay& raw, int rise) {
    // A channel without a reference gets no threshold.
    auto threshold = [](const std::optional<int>& reference) {
        return reference ? std::optional<int>(defaultThreshold(*reference)) : std::nullopt;
    };
    const DayEvents e = dayEvents(raw, threshold(day.s.reference), threshold(day.v.reference));
    // Events and maxima are cleared first, so a day whose raw data is now empty, or whose
    // reference is missing, keeps none from an earlier call.
    day.s.events.reset();
    day.v.events.reset();
    day.s.maxima.reset();
    day.v.maxima.reset();
    day.s.rawError = raw.s.failed() ? raw.s.reason : QString();
    day.v.rawError = raw.v.failed() ? raw.v.reason : QString();
    // Events and maxima are set only when the raw channel holds data and the reference is known,
    // which is when complianceOfChannel starts counting maxima exceedances.
    if (!raw.s.empty() && day.s.reference) {
        day.s.events = e.s;
        day.s.maxima = judgedMaxima(entryMaxima(raw.s, rise));
    }
    if (!raw.v.empty() && day.v.reference) {
        day.v.events = e.v;
        day.v.maxima = judgedMaxima(entryMaxima(raw.v, rise));
    }
}

void addEvents(QList<DayRecord>& days, const CardSource& card, int rise) {
    // Each day's raw data is read from the card by its stem, one day after another.
    for (DayRecord& day : days)
        addEvents(day, loadRawDay(card, day.stem), rise);
}

QString maximaWarning(int entries) {
    return QStringLiteral("最大値による判定では基準値を超えています（%1区間）").arg(entries);
}

} // namespace moravel::data
