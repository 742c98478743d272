// The measurement record of a site on both engines: what it keeps, its history, its CSV form and
// its warnings, and an archive of the form before it brought up.
#include "ArchiveBackends.h"
#include "SampleCard.h"
#include "TestSupport.h"
#include "archive/MeasurementRecord.h"
#include "common/Errors.h"

#include "platform/TextFile.h"

#include <QDateTime>
#include <QFileInfo>

using moravel::DataError;
using moravel::archive::ArchiveError;
using moravel::archive::RecordChange;
using moravel::archive::RecordPart;

namespace {

// Fixture run once per engine; SetUp fills the card folder c with copyDays and imports it under
// site, so each test starts with that site and five measured days, as the last test's days count
// of 5 confirms.
class Record : public moravel::test::ArchiveEngineTest {
protected:
    void SetUp() override {
        moravel::test::ArchiveEngineTest::SetUp();
        // A skipped engine or a failed base setup leaves no usable archive, so the import must not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        copyDays(tmp.filePath(QStringLiteral("c")), 1, 5);
        archive->open()->importCard(tmp.filePath(QStringLiteral("c")), site, QStringLiteral("1.0"));
    }
    // Builds a Day-part change in the field order part, day, item, value; Site changes pass an
    // empty day instead.
    static RecordChange day(const QString& d, const QString& item, const QString& value) {
        return {RecordPart::Day, d, item, value};
    }
    // The site name mixes non-Latin text with a quote, a semicolon and a double dash, so every
    // archive call here takes a name that only works if passed as data.
    const QString site = QStringLiteral("東棟 'a'; --");
};

TEST_P(Record, ValuesStandNewestFirstAndEveryEarlierOneStaysInTheHistory) {
    auto a = archive->open();
    const QList<RecordChange> first = {
        {RecordPart::Site, {}, QStringLiteral("instrument_model"), QStringLiteral("NL-00 \"B\"; x")},
        {RecordPart::Site, {}, QStringLiteral("height"), QStringLiteral("1.2")},
        {RecordPart::Calibration, QStringLiteral("20240402"), QStringLiteral("reading"),
         QStringLiteral("94.1")},
        day(QStringLiteral("20240401"), QStringLiteral("weather"), QStringLiteral("晴れ")),
        day(QStringLiteral("20240401"), QStringLiteral("temperature"), QStringLiteral("-3.5"))};
    // All five changes are new, so the count is 5; the repeated call below returns 0 because
    // changeRecord counts only entries whose value differs from the stored one.
    EXPECT_EQ(moravel::archive::changeRecord(*a, site, first, QStringLiteral("山田")), 5);
    // Again: nothing new. A value changed, one cleared, one set twice in a run (the last stands).
    EXPECT_EQ(moravel::archive::changeRecord(*a, site, first, QStringLiteral("山田")), 0);
    // Returns 4: height 1.2→1.5, weather cleared, temperature 2, then temperature 4. Both
    // temperature entries are counted even though only 4 survives, giving 5 + 4 = 9 history rows.
    EXPECT_EQ(moravel::archive::changeRecord(
                  *a, site,
                  {{RecordPart::Site, {}, QStringLiteral("height"), QStringLiteral("1.5")},
                   day(QStringLiteral("20240401"), QStringLiteral("weather"), QString()),
                   day(QStringLiteral("20240401"), QStringLiteral("temperature"), QStringLiteral("2")),
                   day(QStringLiteral("20240401"), QStringLiteral("temperature"), QStringLiteral("4"))},
                  QStringLiteral("佐藤")),
              4);

    // A read-only opening (open(false)) sees the committed values; the cleared weather is absent
    // rather than empty, so an empty value removes the item.
    const auto r = moravel::archive::readRecord(*archive->open(false), site);
    EXPECT_EQ(r.site, (QMap<QString, QString>{{"instrument_model", "NL-00 \"B\"; x"}, {"height", "1.5"}}));
    EXPECT_EQ(r.days, (QMap<QString, QMap<QString, QString>>{{"20240401", {{"temperature", "4"}}}}));
    EXPECT_EQ(r.calibrations, (QMap<QString, QMap<QString, QString>>{{"20240402", {{"reading", "94.1"}}}}));

    // History runs in write order: indexes 0–4 are the first run, 5–8 the second, so h[5] is
    // height 1.5, h[6] the cleared weather, h[7] temperature 2 and h[8] temperature 4.
    const auto h = moravel::archive::recordHistory(*a, site);
    ASSERT_EQ(h.size(), 9);
    EXPECT_EQ(h[1].change.value, QStringLiteral("1.2"));
    EXPECT_EQ(h[1].by, QStringLiteral("山田"));
    EXPECT_EQ(h[5].change.item, QStringLiteral("height"));
    EXPECT_EQ(h[5].change.value, QStringLiteral("1.5"));
    EXPECT_EQ(h[5].by, QStringLiteral("佐藤"));
    EXPECT_EQ(h[6].change.value, QString());
    EXPECT_EQ(h[8].change.value, QStringLiteral("4"));
    EXPECT_EQ(h[8].change.day, QStringLiteral("20240401"));
    // The at field is a timestamp string that parses as ISO date-time.
    EXPECT_TRUE(QDateTime::fromString(h[8].at, Qt::ISODate).isValid()) << h[8].at.toStdString();

    // A change that cannot be kept keeps none of its run.
    for (const RecordChange& bad :
         {RecordChange{RecordPart::Site, {}, QStringLiteral("height"), QStringLiteral("1,5")},
          RecordChange{
              RecordPart::Site, {}, QStringLiteral("verification_expiry"), QStringLiteral("20240230")},
          RecordChange{RecordPart::Site, {}, QStringLiteral("weather"), QStringLiteral("晴れ")},
          day(QStringLiteral("20241301"), QStringLiteral("weather"), QStringLiteral("晴れ")),
          day(QStringLiteral("20240401"), QStringLiteral("work"), QStringLiteral("a\nb"))}) {
        // Each bad entry follows a valid notes change for 20240403. The cases are a comma decimal,
        // the impossible date 20240230, a day item under Site, month 13, and a newline in a value.
        EXPECT_THROW(
            moravel::archive::changeRecord(
                *a, site,
                {day(QStringLiteral("20240403"), QStringLiteral("notes"), QStringLiteral("x")), bad}),
            ArchiveError)
            << bad.item.toStdString();
    }
    // Still 9 rows: the valid notes change in each failed run was dropped with its bad partner.
    EXPECT_EQ(moravel::archive::recordHistory(*a, site).size(), 9);
    // An unknown site is refused; this call omits the author argument, so it has a default.
    EXPECT_THROW(moravel::archive::changeRecord(*a, QStringLiteral("西棟"), first), ArchiveError);
}

TEST_P(Record, TheDaysGoOutAsCsvAndComeBackFromASpreadsheetsFile) {
    auto a = archive->open();
    moravel::archive::changeRecord(
        *a, site,
        {day(QStringLiteral("20240401"), QStringLiteral("weather"), QStringLiteral("晴れ")),
         day(QStringLiteral("20240401"), QStringLiteral("work"),
             QStringLiteral("バックホウ, \"2台\" 8:00-17:00")),
         day(QStringLiteral("20240403"), QStringLiteral("humidity"), QStringLiteral("55"))});
    // The period is inclusive: 20240401 and 20240402 get rows, but 20240403's humidity falls
    // outside it.
    const QByteArray csv = moravel::archive::recordDaysCsv(
        moravel::archive::readRecord(*a, site), QStringLiteral("20240401"), QStringLiteral("20240402"));
    // Expected form: a byte-order mark, CRLF line ends, the fixed header, dates as yyyy/mm/dd, and
    // embedded quotes doubled inside a quoted cell. 20240402 has no values yet still gets a row of
    // empty cells.
    EXPECT_EQ(csv, QStringLiteral("\xFEFF日付,天気,風向,風速,気温,湿度,気圧,作業内容,備考\r\n"
                                  "2024/04/01,晴れ,,,,,,\"バックホウ, \"\"2台\"\" 8:00-17:00\",\r\n"
                                  "2024/04/02,,,,,,,,\r\n")
                       .toUtf8());
    // Every day the record holds where no period is given.
    EXPECT_EQ(moravel::archive::recordDaysCsv(moravel::archive::readRecord(*a, site)).count("\r\n"), 3);

    // Back unchanged: nothing new.
    EXPECT_EQ(moravel::archive::changeRecord(*a, site, moravel::archive::recordChangesFromCsv(csv)), 0);

    // A spreadsheet's own file: code page 932, its columns in another order and some left out, the
    // date as it writes it, a cell emptied.
    const QString sheetText = QStringLiteral("備考,日付,天気,気温\r\n"
                                             "\"雨,強風\",2024-04-01,,12.5\r\n"
                                             ",20240402,曇り,\r\n");
    // The same sheet text is held both as UTF-8 and as code page 932 bytes.
    const QByteArray sheet = sheetText.toUtf8(), encoded = moravel::platform::encodeCp932(sheetText);
    // The two byte forms must differ, or the loop would test a single decoding twice.
    ASSERT_NE(sheet, encoded);
    for (const QByteArray& bytes : {sheet, encoded}) {
        const QList<RecordChange> changes = moravel::archive::recordChangesFromCsv(bytes);
        // Two rows × three non-date columns = 6 changes, in header order per row: indexes 0–2 are
        // notes, weather, temperature for 20240401 and 3–5 the same for 20240402. Empty cells
        // still yield changes, with empty values.
        ASSERT_EQ(changes.size(), 6);
        EXPECT_EQ(changes[0].day, QStringLiteral("20240401"));
        EXPECT_EQ(changes[0].item, QStringLiteral("notes"));
        EXPECT_EQ(changes[0].value, QStringLiteral("雨,強風"));
        EXPECT_EQ(changes[1].item, QStringLiteral("weather"));
        EXPECT_EQ(changes[1].value, QString());
        EXPECT_EQ(changes[5].item, QStringLiteral("temperature"));
        EXPECT_EQ(changes[5].value, QString());
    }
    // The empty weather cell clears 晴れ on 20240401, while work survives because its column is
    // absent. The dates 2024-04-01 and 20240402 are both accepted.
    moravel::archive::changeRecord(*a, site, moravel::archive::recordChangesFromCsv(sheet));
    const auto r = moravel::archive::readRecord(*a, site);
    EXPECT_EQ(r.days.value(QStringLiteral("20240401")),
              (QMap<QString, QString>{{"notes", "雨,強風"},
                                      {"temperature", "12.5"},
                                      {"work", "バックホウ, \"2台\" 8:00-17:00"}}));
    EXPECT_EQ(r.days.value(QStringLiteral("20240402")), (QMap<QString, QString>{{"weather", "曇り"}}));

    // What it refuses, by the line.
    const std::pair<const char*, const char*> refused[] = {
        {"日付,天気\n2024/04/31,晴れ\n", "line 2: \"2024/04/31\" is no date (yyyy/mm/dd)"},
        {"日付,天気,気温\n2024/04/01,晴れ,\n2024/04/02,晴れ,暖かい\n",
         "line 3: 気温: \"暖かい\" is no number (as 12, -3.5 or 1013.2)"},
        {"天気\n晴れ\n", "line 1: the header names no column 日付"},
        {"日付,天候\n", "line 1: \"天候\" is no column of a day's record"},
        {"日付,天気\n2024/04/01,晴れ\n20240401,雨\n", "line 3: the day 20240401 is there twice"},
        {"日付,備考\n2024/04/01,\"two\nlines\"\n2024/04/02,x\n",
         "line 2: 備考: a value is one line, without control characters"},
        {"", "the CSV file holds no header"}};
    for (const auto& [text, message] : refused) {
        try {
            moravel::archive::recordChangesFromCsv(QByteArray(text));
            ADD_FAILURE() << text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(message));
        }
    }
}

TEST_P(Record, ItsWarningsNameTheDaysOfThePeriod) {
    auto a = archive->open();
    const QStringList measured = {"20240401", "20240402", "20240403", "20240404", "20240405"};
    // With nothing recorded there is no expiry, so afterExpiry is empty, no calibration falls in
    // the period, and every measured day lacks weather.
    auto warnings =
        moravel::archive::recordWarnings(moravel::archive::readRecord(*a, site), QStringLiteral("20240401"),
                                         QStringLiteral("20240405"), measured);
    EXPECT_TRUE(warnings.afterExpiry.isEmpty());
    EXPECT_TRUE(warnings.noCalibration);
    EXPECT_EQ(warnings.withoutWeather, measured);

    // This sets an expiry of 20240403, a calibration on 20240331, wind direction on 0401, work on
    // 0402 and pressure on 0404.
    moravel::archive::changeRecord(
        *a, site,
        {{RecordPart::Site, {}, QStringLiteral("verification_expiry"), QStringLiteral("20240403")},
         {RecordPart::Calibration, QStringLiteral("20240331"), QStringLiteral("reading"),
          QStringLiteral("94.0")},
         day(QStringLiteral("20240401"), QStringLiteral("wind_direction"), QStringLiteral("北")),
         day(QStringLiteral("20240402"), QStringLiteral("work"), QStringLiteral("掘削")),
         day(QStringLiteral("20240404"), QStringLiteral("pressure"), QStringLiteral("1013"))});
    const auto record = moravel::archive::readRecord(*a, site);
    warnings = moravel::archive::recordWarnings(record, QStringLiteral("20240401"),
                                                QStringLiteral("20240405"), measured);
    EXPECT_EQ(warnings.verificationExpiry, QStringLiteral("20240403"));
    // Only measured days strictly after the expiry day are listed: 0404 and 0405, not 0403.
    EXPECT_EQ(warnings.afterExpiry, (QStringList{"20240404", "20240405"}));
    // A check the day before the period is not one of it; work is no weather.
    EXPECT_TRUE(warnings.noCalibration);
    // Wind direction and pressure count as weather, so 0401 and 0404 drop out, while work leaves
    // 0402 listed.
    EXPECT_EQ(warnings.withoutWeather, (QStringList{"20240402", "20240403", "20240405"}));
    // Moving the period to start on 20240331 takes in the calibration; measured.mid(0, 3) is
    // 0401–0403, none of them after the expiry.
    warnings = moravel::archive::recordWarnings(record, QStringLiteral("20240331"),
                                                QStringLiteral("20240403"), measured.mid(0, 3));
    EXPECT_TRUE(warnings.afterExpiry.isEmpty());
    EXPECT_FALSE(warnings.noCalibration);
}

TEST_P(Record, AnArchiveOfTheSecondFormIsReadWithoutARecordAndBroughtUpToKeepOne) {
    // Dropping record_values and setting version 2 gives an archive in the second form, one
    // without a record table.
    archive->open()->database().script(
        QStringLiteral("DROP TABLE record_values; UPDATE moravel_archive SET version = 2"));
    {
        // A read-only opening of the old form yields an empty record and history instead of an
        // error.
        auto reader = archive->open(false);
        EXPECT_TRUE(moravel::archive::readRecord(*reader, site).isEmpty());
        EXPECT_TRUE(moravel::archive::recordHistory(*reader, site).isEmpty());
    }
    // A writable opening; the first change brings the schema to SchemaVersion and stores the
    // value.
    auto a = archive->open();
    EXPECT_EQ(
        moravel::archive::changeRecord(
            *a, site, {day(QStringLiteral("20240401"), QStringLiteral("weather"), QStringLiteral("雪"))}),
        1);
    EXPECT_EQ(
        a->database().query(QStringLiteral("SELECT version FROM moravel_archive")).value(0).value(0).toInt(),
        moravel::archive::SchemaVersion);
    EXPECT_EQ(moravel::archive::readRecord(*a, site).days.value(QStringLiteral("20240401")).value("weather"),
              QStringLiteral("雪"));
    // The days stay as they were.
    EXPECT_EQ(a->sites().value(0).days, 5);
    // On sqlite only, a file named after the archive location plus .form2 exists once the archive
    // has been brought up.
    if (QLatin1String(GetParam()) == QLatin1String("sqlite")) {
        EXPECT_TRUE(QFileInfo::exists(archive->location() + QStringLiteral(".form2")));
    }
}

// Runs every test on both engines, with the engine name as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, Record, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
