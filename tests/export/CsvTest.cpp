/*
 * Tests the CSV export functions against the exact bytes they must write: day summaries, noise and
 * vibration pairs, per-second raw rows (from lines, from bytes, streamed and cut to an interval),
 * period tables, file listing order and the text of date errors. Device files come from dayFile
 * and dataRow, and expected output goes through rows(). headerRows supplies the header block that
 * the day conversions write ahead of their data, so each test only adds its own heading and data
 * rows. A row the conversion drops is removed from that block, as the raw test does.
 */
#include "export/Csv.h"

#include "common/Errors.h"
#include "platform/TextFile.h"

#include "TestSupport.h"

using namespace moravel::csv;
using moravel::platform::encodeCp932;
using moravel::test::dataRow;
using moravel::test::dayFile;

namespace {

// Every row, the last one included, ends in CR LF and the text is encoded as code page 932, so
// EXPECT_EQ compares bytes exactly as the conversions write them.
QByteArray rows(const QStringList& lines) {
    return encodeCp932(lines.join("\r\n") + "\r\n");
}

// Fifteen item rows followed by one empty row. Only the weekday row changes, because it follows
// the week flags of the device file; dayFile's default week shows as 月火水木金.
QStringList headerRows(const QString& weekRow) {
    return {QStringLiteral("現場名,中央区立体駐車場新築工事,"),
            QStringLiteral("測定場所,東京都中央区日本橋１丁目,"),
            QStringLiteral("測定位置,敷地境界東側,"),
            QStringLiteral("規制基準・騒音S,特定建設作業,"),
            QStringLiteral("規制基準・騒音V,特定建設作業,"),
            QStringLiteral("特記事項,重機稼働は８時から１８時まで。夜間作業なし。,"),
            QStringLiteral("測定機関,株式会社環境測定サービス,"),
            QStringLiteral("測定者,山田　太郎,"),
            "S-ALA,85",
            "S-ALMODE,0",
            "V-ALA,75",
            "V-ALMODE,0",
            weekRow,
            QStringLiteral("LED起動時間,08:00"),
            QStringLiteral("LED停止時間,18:00"),
            ""};
}

} // namespace

// The second line's date, written "2021/3/1 0:10", comes out as "2021/03/01 00:10:00", while
// "---.-" passes through unchanged. With vibration headings only the first heading row differs, so
// only that row is checked.
TEST(SummaryCsv, ASingleDayNoiseFile) {
    const QStringList lines =
        dayFile({"2021/03/01 00:00,055.3,083.1,060.0,058.2,050.5,045.0,044.1,040.2,070.9",
                 "2021/3/1 0:10,---.-,083.1,060.0,058.2,050.5,045.0,044.1,040.2,070.9"});
    QStringList expected = headerRows(QStringLiteral("施工曜日,月火水木金"));
    expected << QStringLiteral("日付,騒音レベル(dB)") << ",Leq,Le,L05,L10,L50,L90,L95,Lmin,Lmax,"
             << "2021/03/01 00:00:00,055.3,083.1,060.0,058.2,050.5,045.0,044.1,040.2,070.9"
             << "2021/03/01 00:10:00,---.-,083.1,060.0,058.2,050.5,045.0,044.1,040.2,070.9";
    EXPECT_EQ(summaryCsv(lines, Headings::Noise), rows(expected));
    const QByteArray vibration = summaryCsv(lines, Headings::Vibration);
    EXPECT_TRUE(vibration.contains(encodeCp932(QStringLiteral("\r\n日付,振動レベル(dB)\r\n"))));
}

// The week flags run Monday first, with 1 marking a construction day, so "0000011" gives 土日 and
// all zeros give an empty value.
TEST(SummaryCsv, WeekdayRowsAndKeysInItemTexts) {
    CsvText out;
    convertHeaderLine("WEEK,0000011", 13, Headings::Noise, out);
    convertHeaderLine("WEEK,0000000", 13, Headings::Noise, out);
    // The expected output shows that this site-name line is written as the LED start row with an
    // empty value.
    convertHeaderLine(QStringLiteral("START地区,"), 0, Headings::Noise, out); // a site name holding a key
    EXPECT_EQ(out.bytes(), rows({QStringLiteral("施工曜日,土日"), QStringLiteral("施工曜日,"),
                                 QStringLiteral("LED起動時間,")}));
}

// Replacing the first item line with "A:B," makes summaryCsv read it as a data line with no date,
// so it throws DataError. rawCsv drops the same line silently instead.
TEST(SummaryCsv, AnItemLineWithAColonIsTakenForADataLineAndFails) {
    QStringList lines = dayFile({dataRow("2021/03/01", 0, 0, "050.0")});
    lines[0] = "A:B,";
    EXPECT_THROW(summaryCsv(lines, Headings::Noise), moravel::DataError);
}

TEST(CombinedCsv, PairsTheLinesOfTheSameTime) {
    // nine() builds nine comma-led fields, one for each statistic from Leq to Lmax. none is the
    // same nine fields left empty, for a side that has no line at that time.
    auto nine = [](const char* v) { return QString(",%1").arg(v).repeated(9); };
    const QString none = QString(",").repeated(9);
    QStringList heading = headerRows(QStringLiteral("施工曜日,月火水木金"));
    heading << QStringLiteral("日付,騒音レベル(dB),,,,,,,,,振動レベル(dB),")
            << ",Leq,Le,L05,L10,L50,L90,L95,Lmin,Lmax,Leq,Le,L05,L10,L50,L90,L95,Lmin,Lmax";
    const struct {
        const char* what;
        QStringList lac, lvc;
        QStringList expected; // the data rows
    } cases[] = {
        {"the files agree line by line",
         {dataRow("2021/03/01", 0, 0, "055.0"), dataRow("2021/3/1", 0, 10, "056.0")},
         {dataRow("2021/03/01", 0, 0, "035.0"), dataRow("2021/3/1", 0, 10, "036.0")},
         {"2021/03/01 00:00:00" + nine("055.0") + nine("035.0"),
          "2021/03/01 00:10:00" + nine("056.0") + nine("036.0")}},
        {"a line missing from the noise file does not move the later vibration values",
         {dataRow("2021/03/01", 10, 30, "055.0"), dataRow("2021/03/01", 10, 50, "057.0")},
         {dataRow("2021/03/01", 10, 30, "080.0"), dataRow("2021/03/01", 10, 40, "081.0"),
          dataRow("2021/03/01", 10, 50, "082.0")},
         {"2021/03/01 10:30:00" + nine("055.0") + nine("080.0"), "2021/03/01 10:40:00" + none + nine("081.0"),
          "2021/03/01 10:50:00" + nine("057.0") + nine("082.0")}},
        {"a line missing from the vibration file, the last one",
         {dataRow("2021/03/01", 10, 30, "055.0"), dataRow("2021/03/01", 10, 40, "056.0")},
         {dataRow("2021/03/01", 10, 30, "080.0")},
         {"2021/03/01 10:30:00" + nine("055.0") + nine("080.0"),
          "2021/03/01 10:40:00" + nine("056.0") + none}},
        {"the same times written differently, lines in another order, a vibration line at the end",
         {dataRow("2021/03/01", 10, 40, "056.0"), dataRow("2021/03/01", 10, 30, "055.0")},
         {"2021/3/1 10:30,080.0,080.0,080.0,080.0,080.0,080.0,080.0,080.0,080.0",
          dataRow("2021/03/01", 10, 40, "081.0"), dataRow("2021/03/01", 23, 50, "082.0")},
         {"2021/03/01 10:40:00" + nine("056.0") + nine("081.0"),
          "2021/03/01 10:30:00" + nine("055.0") + nine("080.0"),
          "2021/03/01 23:50:00" + none + nine("082.0")}},
    };
    // Each case's output is the shared heading plus its data rows. firstUnpairedTime has a value
    // exactly when some time appears in only one file, which is every case but the first.
    for (const auto& c : cases) {
        EXPECT_EQ(combinedCsv(dayFile(c.lac), dayFile(c.lvc)), rows(heading + c.expected)) << c.what;
        EXPECT_EQ(firstUnpairedTime(dayFile(c.lac), dayFile(c.lvc)).has_value(),
                  QLatin1String(c.what) != QLatin1String("the files agree line by line"))
            << c.what;
    }
    // In case 1 the noise file lacks 10:40, so 10:40 is the first unpaired time even though later
    // times pair up again.
    EXPECT_EQ(firstUnpairedTime(dayFile(cases[1].lac), dayFile(cases[1].lvc)), "2021/03/01 10:40:00");
    // Rows follow the noise file's order (10:40 before 10:30), and times found only in the
    // vibration file, such as 23:50, come after them.
    EXPECT_EQ(firstUnpairedTime(dayFile(cases[3].lac), dayFile(cases[3].lvc)), "2021/03/01 23:50:00");
    // A vibration line whose date cannot be read, where the lines are paired by time.
    QStringList lvc = dayFile(cases[1].lvc);
    // February 30 is not a date. When lines are paired by time, an unreadable vibration date
    // throws instead of leaving the row unpaired; the named overload takes the two file names as
    // well.
    lvc[18] = "2021/02/30 10:40,1,2,3,4,5,6,7,8,9";
    EXPECT_THROW(combinedCsv(dayFile(cases[1].lac), lvc, "a.LAC", "a.LVC"), moravel::DataError);
}

// Each value of a data line becomes its own row, one second after the previous value's row,
// starting at the line's minute.
TEST(RawCsv, OneRowPerSecond) {
    QString yearEnd = "2021/12/31 23:59";
    // Sixty-two values from 23:59 on December 31 run past midnight into the next year.
    for (int k = 0; k < 62; ++k)
        yearEnd += QStringLiteral(",%1").arg(k, 3, 10, QLatin1Char('0'));
    QStringList lines = dayFile({"2021/03/01 10:00,055.3,055.4,055.5", yearEnd, "2021/03/01 7:5,042.0,042.1",
                                 "2021/13/01 00:00,099.9"},
                                "0000011");
    lines[1] = "A:B,"; // an item line with a colon is taken for a data line and dropped without a message
    // The header rows without the dropped place row; the STOP row is followed by one empty row and
    // no heading rows.
    QStringList expected = headerRows(QStringLiteral("施工曜日,土日"));
    // Index 1 is the place row, which the "A:B," line replaced and which is therefore gone from
    // the output.
    expected.removeAt(1);
    expected << "2021/03/01 10:00:00,055.3"
             << "2021/03/01 10:00:01,055.4"
             << "2021/03/01 10:00:02,055.5";
    for (int k = 0; k < 60; ++k)
        expected << QStringLiteral("2021/12/31 23:59:%1,%2")
                        .arg(k, 2, 10, QLatin1Char('0'))
                        .arg(k, 3, 10, QLatin1Char('0'));
    // Values 060 and 061 fall at seconds 60 and 61 of 23:59, which roll over into 2022/01/01
    // 00:00:00 and 00:00:01.
    expected << "2022/01/01 00:00:00,060"
             << "2022/01/01 00:00:01,061";
    // "7:5" is shorter than five characters: 00:00 of its date. The 13th month cannot be read.
    expected << "2021/03/01 00:00:00,042.0"
             << "2021/03/01 00:00:01,042.1";
    EXPECT_EQ(rawCsv(lines), rows(expected));
}

// rawIntervalCsv takes the file's bytes, a date and a half-open range of seconds of that day. For
// example, 38400 = 10·3600 + 40·60 is 10:40:00, and 38402 is 10:40:02, which is excluded.
TEST(RawCsv, AnIntervalKeepsTheHeaderAndTheRowsOfItsSecondsOfTheDay) {
    // The first line's four values fill 10:39:58 through 10:40:01, so 10:40:01 gets one row from
    // it and one from the second line.
    const QStringList lines =
        dayFile({"2021/03/01 10:39:58,055.0,055.1,---.-,055.3", "2021/03/01 10:40:01,056.0",
                 "2021/03/02 10:40:00,099.9", "2021/03/01 23:59:59,057.0,057.1"},
                "0000011");
    const QByteArray all = rawCsv(lines);
    const QByteArray bytes = moravel::platform::encodeCp932(lines.join("\r\n") + "\r\n");
    QStringList expected = headerRows(QStringLiteral("施工曜日,土日"));
    // [10:40:00, 10:40:02): the gap's row and both rows of the overlapping second stay as the
    // conversion writes them; 10:40:02 and the other day's rows are left out.
    expected << "2021/03/01 10:40:00,---.-"
             << "2021/03/01 10:40:01,055.3"
             << "2021/03/01 10:40:01,056.0";
    EXPECT_EQ(rawIntervalCsv(bytes, QDate(2021, 3, 1), 38400, 38402), rows(expected));
    // The whole day: every row of the conversion but those of other dates.
    QByteArray day = all;
    day.replace("2021/03/02 10:40:00,099.9\r\n", "");
    day.replace("2021/03/02 00:00:00,057.1\r\n", "");
    EXPECT_EQ(rawIntervalCsv(bytes, QDate(2021, 3, 1), 0, 86400), day);
}

// For each of the nine statistics, la[i] and lv[i] hold one value per day. Day three is all "0",
// standing for the non-construction Sunday in the expected rows.
TEST(PeriodCsv, ThreeDaysWithANonConstructionDay) {
    moravel::data::MonthLists la, lv;
    for (int i = 0; i < 9; ++i)
        for (int d = 0; d < 3; ++d) {
            la[i].append(d == 2 ? "0" : QString::number(60 + i));
            lv[i].append(d == 2 ? "0" : QString::number(40 + i));
        }
    PeriodInputs in;
    in.page.items[moravel::MeasTarget] = QStringLiteral("現場");
    in.page.date = QStringLiteral("2021年03月05日~2021年03月07日");
    in.page.items[moravel::ReferenceS] = "85";
    in.page.items[moravel::ReferenceV] = "75";
    in.page.ledStart = "08:00";
    in.page.ledStop = "18:00";
    // With seven flags Monday first and only Sunday false, the week row reads 月火水木金土.
    in.page.week = {true, true, true, true, true, true, false};
    in.dayTexts = {QStringLiteral("2021年03月05日"), QStringLiteral("2021年03月06日"),
                   QStringLiteral("2021年03月07日")};
    in.la = &la;
    in.lv = &lv;
    // Unlike the day files, the header adds a 測定期間 row, omits the ALMODE rows and ends its second
    // heading row with a comma. Each day row is its dayTexts entry followed by its weekday;
    // 2021-03-05 is a Friday.
    const QStringList expected = {
        QStringLiteral("現場名,現場"),
        QStringLiteral("測定場所,"),
        QStringLiteral("測定位置,"),
        QStringLiteral("測定期間,2021年03月05日~2021年03月07日"),
        QStringLiteral("規制基準・騒音S,"),
        QStringLiteral("規制基準・騒音V,"),
        QStringLiteral("特記事項,"),
        QStringLiteral("測定機関,"),
        QStringLiteral("測定者,"),
        "S-ALA,85",
        "V-ALA,75",
        QStringLiteral("施工曜日,月火水木金土"),
        QStringLiteral("LED起動時間,08:00"),
        QStringLiteral("LED停止時間,18:00"),
        "",
        QStringLiteral("日付,騒音レベル(dB),,,,,,,,,振動レベル(dB),"),
        ",Leq,Le,L05,L10,L50,L90,L95,Lmin,Lmax,Leq,Le,L05,L10,L50,L90,L95,Lmin,Lmax,",
        QStringLiteral("2021年03月05日(金),60,61,62,63,64,65,66,67,68,40,41,42,43,44,45,46,47,48"),
        QStringLiteral("2021年03月06日(土),60,61,62,63,64,65,66,67,68,40,41,42,43,44,45,46,47,48"),
        QStringLiteral("2021年03月07日(日),0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0")};
    EXPECT_EQ(periodCsv(in), rows(expected));
}

// Whole paths compare as text with case ignored. "20210301.LAC" precedes ".lvc" because a < v, and
// "abc" precedes "MORVEL" despite the upper case.
TEST(Listing, SortedAsTextIgnoringCase) {
    QStringList paths = {"/c/20210302.LAC", "/c/20210301.lvc", "/c/20210301.LAC", "/c/MORVEL.TXT",
                         "/c/abc.LA"};
    fileListSort(paths);
    EXPECT_EQ(paths, (QStringList{"/c/20210301.LAC", "/c/20210301.lvc", "/c/20210302.LAC", "/c/abc.LA",
                                  "/c/MORVEL.TXT"}));
}

TEST(RawCsv, FromBytesAsFromLines) {
    // Plain ASCII lines, a line of other bytes, quotes, CR-only line ends, a NUL and a trailing break.
    const QByteArray cases[] = {
        moravel::platform::encodeCp932(dayFile({"2021/03/01 10:00,055.3,055.4"}, "0000011").join("\r\n") +
                                       "\r\n"),
        QByteArray("2021/03/01 10:00,\"05\"\"5\",\"x y\",1\r2021/03/01 0:0,1\n\x8C\xBB:,2\r\n"),
        []() {
            // sizeof text − 1 drops only the literal's terminating NUL and keeps the one embedded
            // in the first line.
            static const char text[] = "2021/03/01 23:59:59,1,2,\0,3\r\nA:B,\r\nSTART,08:00\r\nSTOP,18:00";
            return QByteArray(text, sizeof text - 1); // the NUL inside included
        }(),
        QByteArray("\xEF\xBB\xBF"
                   "2021/03/01 10:00,1,2\r\n"),
        QByteArray(
            "2021/03/01 10:00,1, \r\n2021/03/01 10:00,1,\r\n 2021/03/01  10:00 ,,2 3\r\n2021/03/01 10:00\r\n"
            "2021/03/01 10:00,\r\n2021/03/01,10:00,9\n\n2021/03/01 9:5 , 7"),
        // "ST" across the sixteenth byte, a quote and a byte outside ASCII far into long lines.
        QByteArray(
            "2021/03/01 10:0ST,1,2\r\n2021/03/01 10:00,1,2,3,4,5,6,7,8,\"9\",10\r\n"
            "2021/03/01 10:00,1,2,3,4,5,6,7,\x81\x40,9\r\n2021/03/01 10:00,1,2,3,4,5,6,7,8,9,10,11,12"),
        QByteArray(),
    };
    // rawCsvFromBytes must give exactly what rawCsv gives for the same bytes decoded into lines. A
    // failing case prints its bytes in hex.
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(rawCsvFromBytes(bytes), rawCsv(moravel::platform::decodeLines(bytes)))
            << bytes.toHex().toStdString();
    // Bytes that cannot be decoded make rawCsvFromBytes throw DataError rather than write partial
    // output.
    EXPECT_THROW(rawCsvFromBytes(QByteArray("\xEF\xBB\xBF\xFF")), moravel::DataError);
}

TEST(RawCsv, AWholeDayInChunksAsInOnePiece) {
    moravel::tools::SampleRandom random(3);
    const QStringList lines = moravel::tools::sampleRawFile(
        moravel::tools::sampleSeconds(QDate(2021, 3, 1), moravel::tools::SampleChannel::Noise, "1111100",
                                      random),
        QDate(2021, 3, 1), "1111100");
    const QByteArray bytes = moravel::platform::encodeCp932(lines.join("\r\n") + "\r\n");
    QList<qsizetype> chunks;
    QByteArray streamed;
    // The callback receives the output in pieces. More than four pieces shows it really streams,
    // and their concatenation must equal the one-piece conversion.
    rawCsvStream(bytes, [&](QByteArrayView chunk) {
        chunks.append(chunk.size());
        streamed.append(chunk);
    });
    EXPECT_GT(chunks.size(), 4);
    EXPECT_EQ(streamed, rawCsv(lines));
    EXPECT_EQ(streamed.count("\r\n"), 16 + 86400); // 15 header rows, the empty row, the samples
}

// This line has no date, so summaryDataRow must throw. The error quotes the line with its control
// characters written as \x escapes (ESC as \x1b, BEL as \x07). It cuts the quote after 40
// characters, the five escaped characters plus 35 nines, and then adds an ellipsis.
TEST(SummaryCsv, ADamagedLineIsQuotedShortWithItsControlCharactersEscaped) {
    const QString line = QStringLiteral("\x1b[2J\a") + QString(5000, u'9') + QStringLiteral(",1,2");
    try {
        summaryDataRow(line);
        FAIL() << "a line without a date was taken";
    } catch (const moravel::DataError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("「\\x1b[2J\\x07") + QString(35, u'9') +
                                QStringLiteral("…」の日付を読み取れません。"));
    }
}
