#include "data/Events.h"
#include "data/Compliance.h"

#include "SampleCard.h"
#include "TestSupport.h"
#include "common/LevelStat.h"

#include <QTemporaryDir>
#include <cmath>

using namespace moravel::data;
using moravel::L05;
using moravel::L10;
using moravel::Lmax;

namespace {

// A channel at 40.0 dB with the given levels (deci-dB) from the given seconds; -1 is a gap.
RawChannel quietWith(const std::vector<std::pair<int, std::vector<int>>>& bursts) {
    RawChannel c;
    c.seconds.assign(SecondsPerDay, 400);
    for (const auto& [first, levels] : bursts)
        for (size_t i = 0; i < levels.size(); ++i)
            c.seconds[static_cast<size_t>(first) + i] =
                levels[i] < 0 ? RawGap : static_cast<std::int16_t>(levels[i]);
    return c;
}

QStringList spans(const QList<Event>& events) {
    QStringList out;
    for (const Event& e : events)
        out.append(QStringLiteral("%1-%2 %3@%4").arg(e.start).arg(e.end).arg(e.peak).arg(e.peakAt));
    return out;
}

} // namespace

TEST(Events, RunsAboveTheThresholdMergedAcrossShortPauses) {
    const struct {
        const char* name;
        std::vector<std::pair<int, std::vector<int>>> bursts;
        QStringList expected;
    } cases[] = {
        {"a single second", {{36000, {800}}}, {"36000-36001 800@36000"}},
        {"at the threshold is not above", {{36000, {750, 751}}}, {"36001-36002 751@36001"}},
        // 4 quiet seconds between two bursts: one event; 6 between: two. Its quiet seconds count in it.
        {"4 s apart", {{36000, {800, 810}}, {36006, {820}}}, {"36000-36007 820@36006"}},
        {"6 s apart", {{36000, {800}}, {36007, {820}}}, {"36000-36001 800@36000", "36007-36008 820@36007"}},
        // A second without a sample ends a run; the next run 2 s later belongs to it again.
        {"a gap inside", {{36000, {800, -1, 830}}}, {"36000-36003 830@36002"}},
        {"across an entry", {{35998, {800, 800, 900, 800}}}, {"35998-36002 900@36000"}},
        {"up to midnight", {{86398, {800, 850}}}, {"86398-86400 850@86399"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spans(events(quietWith(c.bursts), 0, SecondsPerDay, 750)), c.expected) << c.name;

    // Leq and SEL: three seconds at 80 dB, then one at 90 dB within the pause.
    const QList<Event> e = events(quietWith({{100, {800, 800, 800}}}), 0, SecondsPerDay, 750);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].leq, 800);
    EXPECT_EQ(e[0].sel, 848); // 80 + 10·log10(3) = 84.77
    const QList<Event> two = events(quietWith({{100, {800, 400, 900}}}), 0, SecondsPerDay, 750);
    // (10^8 + 10^4 + 10^9) / 3 → 85.64; + 4.77 = 90.41
    EXPECT_EQ(two[0].leq, 856);
    EXPECT_EQ(two[0].sel, 904);
    EXPECT_TRUE(events(RawChannel(), 0, SecondsPerDay, 750).isEmpty());
}

TEST(Events, NoiseAndVibrationThatOverlapCoincide) {
    QList<Event> s = events(quietWith({{100, {800, 800}}, {200, {800}}}), 0, SecondsPerDay, 750);
    QList<Event> v = events(quietWith({{101, {800}}, {300, {800}}}), 0, SecondsPerDay, 750);
    markCoinciding(s, v);
    EXPECT_TRUE(s[0].coinciding);
    EXPECT_FALSE(s[1].coinciding);
    EXPECT_TRUE(v[0].coinciding);
    EXPECT_FALSE(v[1].coinciding);
}

TEST(Judging, TheMaximaOfEveryFluctuationOfAnEntry) {
    // Entry 60 (10:00-10:10) at 40.0 dB: nine impacts of 72.0 dB and one of 90.0 dB, 30 s apart.
    std::vector<std::pair<int, std::vector<int>>> impacts;
    for (int i = 0; i < 10; ++i)
        impacts.push_back({36000 + 30 * i, {i == 4 ? 900 : 720}});
    // Entry 61: one impact that rises over three seconds, and a gap that splits a run in two.
    impacts.push_back({36700, {600, 700, 650}});
    impacts.push_back({36800, {700, -1, 710}});
    // Entry 63: 25 impacts from 60.0 to 84.0 dB.
    for (int i = 0; i < 25; ++i)
        impacts.push_back({37800 + 10 * i, {600 + 10 * i}});
    // Entry 64: 50.0 dB, exactly 10 dB above the background, is no fluctuation; entry 62 has none.
    impacts.push_back({38400, {500}});
    const RawChannel c = quietWith(impacts);
    const EntryMaxima maxima = entryMaxima(c);
    EXPECT_EQ(maxima[60].toVector(), (std::vector<int>{720, 720, 720, 720, 900, 720, 720, 720, 720, 720}));
    EXPECT_EQ(maxima[61].toVector(), (std::vector<int>{700, 700, 710}));
    EXPECT_TRUE(maxima[62].empty());
    EXPECT_EQ(maxima[63].size(), 25u);
    EXPECT_TRUE(maxima[64].empty());
    const auto mean = maximaValues(maxima, Method::MaximaMean);
    const auto upper = maximaValues(maxima, Method::Maxima90);
    EXPECT_DOUBLE_EQ(mean[60], 73.8);  // (9 × 72 + 90) / 10
    EXPECT_DOUBLE_EQ(upper[60], 90.0); // ten maxima: the upper end is the highest
    EXPECT_DOUBLE_EQ(mean[61], 70.3);  // 210.0 / 3 = 70.33
    EXPECT_TRUE(std::isnan(mean[62]));
    EXPECT_TRUE(std::isnan(upper[62]));
    EXPECT_DOUBLE_EQ(mean[63], 72.0);
    EXPECT_DOUBLE_EQ(upper[63], 83.0); // 25 maxima: the second highest
    // Rising more than 35 dB, only the 90 dB impact is a fluctuation; more than 5 dB, 45.1 dB is one.
    EXPECT_EQ(entryMaxima(quietWith({{38400, {451}}}), 50)[64].toVector(), std::vector<int>{451});
    EXPECT_EQ(entryMaxima(c, 350)[60].toVector(), std::vector<int>{900});
    // An entry with one impact is judged by it.
    EXPECT_DOUBLE_EQ(maximaValues(entryMaxima(quietWith({{36100, {812}}})), Method::MaximaMean)[60], 81.2);
    EXPECT_TRUE(entryMaxima(RawChannel())[60].empty());

    EXPECT_EQ(methodOf("maxima-90"), Method::Maxima90);
    EXPECT_EQ(methodOf("L05"), std::nullopt);
    EXPECT_EQ(practiceMethods(true), (QList<Method>{Method::Statistic, Method::MaximaMean}));
    EXPECT_EQ(practiceMethods(false),
              (QList<Method>{Method::Statistic, Method::MaximaMean, Method::Maxima90}));
}

// The maxima of a day are kept in one block: an entry set or added to out of order moves the
// entries after it and leaves every other as it was.
TEST(Judging, EntryMaximaSetInAnyOrderKeepEveryEntry) {
    EntryMaxima m;
    m.append(5, 700);
    m.append(5, 710);
    m.append(9, 650);
    m.set(2, {800, 801, 802}); // before both
    m.append(5, 720);          // an entry in the middle grows
    m.set(9, {});              // and the last is emptied
    m.append(143, 900);
    m.append(0, 1);
    EXPECT_EQ(m[0].toVector(), std::vector<int>{1});
    EXPECT_EQ(m[2].toVector(), (std::vector<int>{800, 801, 802}));
    EXPECT_EQ(m[5].toVector(), (std::vector<int>{700, 710, 720}));
    EXPECT_TRUE(m[9].empty());
    EXPECT_EQ(m[143].toVector(), std::vector<int>{900});
    EXPECT_EQ(m.total(), 8u);
    // Equal by their entries, however they were filled.
    EntryMaxima inOrder;
    for (const auto& [slot, maximum] : std::vector<std::pair<size_t, int>>{
             {0, 1}, {2, 800}, {2, 801}, {2, 802}, {5, 700}, {5, 710}, {5, 720}, {143, 900}})
        inOrder.append(slot, maximum);
    EXPECT_EQ(m, inOrder);
    inOrder.set(143, {901});
    EXPECT_NE(m, inOrder);
}

TEST(Judging, TenImpactsAreJudgedByTheMeanOfTheirMaxima) {
    DayRecord day;
    day.stem = "20210301";
    day.s.file = "20210301.LAC";
    day.s.week.fill(true);
    day.s.reference = 85;
    for (auto& level : day.s.values)
        level.fill(45.0);
    day.s.values[Lmax][60] = 90.0;
    day.v = day.s;
    day.v.file = "20210301.LVC";
    std::vector<std::pair<int, std::vector<int>>> impacts;
    for (int i = 0; i < 10; ++i)
        impacts.push_back({36000 + 30 * i, {i == 4 ? 900 : 720}});
    RawDay raw;
    raw.stem = "20210301";
    raw.s = quietWith(impacts);
    raw.v = quietWith({});
    addEvents(day, raw);
    const TimeWindow window = TimeWindow::fromHoursMinutes(10, 0, 10, 20);
    const Compliance c = complianceOf({day}, window, L05, L10, Method::MaximaMean, Method::MaximaMean);
    EXPECT_EQ(c.s[0].max, 73.8);
    EXPECT_EQ(c.s[0].exceededEntries, 0);
    EXPECT_EQ(c.s[0].unjudged, 1); // 10:10-10:20 has no fluctuation
    // The upper end of the 90 % range of the ten maxima is their highest: above the reference, and
    // warned of under the mean; Lmax alone warns of nothing.
    EXPECT_EQ(c.s[0].maxima90Exceeded, 1);
    EXPECT_EQ(c.s[0].warning, QStringLiteral("最大値による判定では基準値を超えています（1区間）"));
    EXPECT_EQ(c.s[0].lmaxExceeded, 1);
    const Compliance byL05 = complianceOf({day}, window, L05, L10);
    EXPECT_EQ(byL05.s[0].warningEntries, 1);
    // Vibration has no 90 % range of maxima: its warning is the mean's alone.
    EXPECT_EQ(c.v[0].maxima90Exceeded, std::nullopt);
    EXPECT_EQ(c.v[0].maximaMeanExceeded, 0);
    EXPECT_EQ(c.v[0].lmaxExceeded, 1);
    EXPECT_TRUE(c.v[0].warning.isEmpty());
    DayRecord loud = day;
    loud.v.reference = 70;
    addEvents(loud, RawDay{"20210301", raw.v, raw.s, {}, {}});
    EXPECT_EQ(complianceOf({loud}, window, L05, L10).v[0].warningEntries, 1); // 73.8 > 70
}

TEST(Events, AnEntryOverTheReferenceByItsMaximaButNotByL05IsWarnedOf) {
    DayRecord day;
    day.stem = "20210301";
    day.s.file = "20210301.LAC";
    day.s.week.fill(true);
    day.s.reference = 85;
    for (auto& level : day.s.values)
        level.fill(60.0);
    day.s.values[Lmax][60] = 92.0; // 10:00: a peak of 92 dB, L05 60 dB
    day.s.values[Lmax][70] = 86.0;
    day.v = day.s;
    day.v.file = "20210301.LVC";
    // The raw seconds: one impact of 95 dB in 10:00–10:10, none above 75 dB elsewhere.
    RawDay raw;
    raw.stem = "20210301";
    raw.s = quietWith({{36100, {950}}});
    raw.v = quietWith({});
    addEvents(day, raw);
    const TimeWindow window = TimeWindow::fromHoursMinutes(8, 0, 18, 0);
    const Compliance c = complianceOf({day}, window, L05, L10);
    const ChannelDay& s = c.s[0];
    EXPECT_EQ(s.exceededEntries, 0);
    EXPECT_EQ(s.lmaxExceeded, 2);
    EXPECT_EQ(s.maximaMeanExceeded, 1);
    EXPECT_EQ(s.maxima90Exceeded, 1);
    // The Lmax of 86 dB at 11:40 without a fluctuation of the raw seconds is not warned of.
    EXPECT_EQ(s.warning, QStringLiteral("最大値による判定では基準値を超えています（1区間）"));
    ASSERT_EQ(s.events.size(), 1);
    EXPECT_EQ(s.events[0].peak, 950);

    // Judged by the maxima: the impact's entry exceeds, those without a fluctuation are counted
    // apart.
    const Compliance m = complianceOf({day}, window, L05, L10, Method::Maxima90, Method::Statistic);
    EXPECT_EQ(m.s[0].exceededEntries, 1);
    EXPECT_EQ(m.s[0].exceedances[0].start, 600);
    EXPECT_EQ(m.s[0].unjudged, 59);
    EXPECT_EQ(m.s[0].warningEntries, 0);
    // The quiet vibration channel counts no entry above by the mean of its maxima, and has no 90 %
    // range of maxima.
    EXPECT_EQ(m.v[0].maximaMeanExceeded, 0);
    EXPECT_EQ(m.v[0].maxima90Exceeded, std::nullopt);
    const Compliance byLmax = complianceOf({day}, window, L05, L10, Method::Lmax, Method::Lmax);
    EXPECT_EQ(byLmax.s[0].exceededEntries, 2);
    EXPECT_TRUE(byLmax.s[0].warning.isEmpty());
}
