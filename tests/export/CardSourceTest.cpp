// A card read from a store of its files (as an archived site is read) gives what its folder gives:
// the days as the window loads them, the raw seconds, and every CSV file of a conversion; what
// cannot be read is named as the store names it.
#include "data/CardSource.h"
#include "data/Loading.h"
#include "data/Raw.h"
#include "export/Conversion.h"

#include "common/Errors.h"

#include "TestSupport.h"

#include <QDir>
#include <QMap>
#include <QSet>

using moravel::DataError;
using moravel::data::CardSource;

namespace {

// The files of a card in memory, named "mem:NAME"; a name in `unreadable` cannot be read.
class MemoryStore final : public moravel::data::CardStore {
public:
    QMap<QString, QByteArray> files;
    // Names here stay in `files`, so names() lists them and holds() is true, yet read() throws;
    // this is how the tests tell a file that fails from a file that is missing.
    QSet<QString> unreadable;

    QStringList names() const override { return files.keys(); }
    bool holds(const QString& name) const override { return files.contains(name); }
    void read(const QString& name, QByteArray& bytes) const override {
        // A name that is absent or listed in `unreadable` throws a DataError whose message and
        // path use the shown name and whose reason is "gone"; otherwise the stored bytes are
        // copied into `bytes`.
        if (!files.contains(name) || unreadable.contains(name))
            throw DataError(shown(name) + QStringLiteral("\r\nを読み込めません。"), shown(name),
                            QStringLiteral("gone"));
        bytes = files.value(name);
    }
    // The "mem:" prefix is what makes the tests' expected messages traceable to the store, e.g.
    // "mem:20210301.LV: gone" for a failed read.
    QString shown(const QString& name) const override { return QStringLiteral("mem:") + name; }
};

std::shared_ptr<MemoryStore> storeOf(const QString& folder) {
    auto store = std::make_shared<MemoryStore>();
    // Only regular files are copied (QDir::Files), each under its bare file name, so the store
    // holds exactly what the folder's listing holds.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        store->files.insert(name, moravel::test::readBytes(QDir(folder).filePath(name)));
    return store;
}

moravel::data::LoadResult loadDay(const CardSource& card, const QStringList& catalogue, int day) {
    moravel::data::Selection s;
    s.card = card;
    s.catalogue = catalogue;
    s.day = day;
    // The Selection carries the card, the whole catalogue and the index of the day within it; the
    // second argument is left empty.
    return moravel::data::loadDay(s, {});
}

// Every file a bulk conversion of the card writes, by name.
QMap<QString, QByteArray> converted(const CardSource& card, const QString& into) {
    QDir().mkpath(into);
    moravel::csv::ConversionRequest in;
    in.card = card;
    in.saveDirectory = into;
    in.bulk = true;
    QStringList failures;
    moravel::csv::ConversionCallbacks calls;
    // Each failure's text is collected so that the expectation below can print every reason when
    // the conversion does not succeed.
    calls.failure = [&](const std::exception& e) { failures.append(QString::fromStdString(e.what())); };
    const moravel::csv::ConversionResult r = moravel::csv::runConversion(in, calls);
    EXPECT_TRUE(r.flag && !r.failed) << failures.join(u'\n').toStdString();
    QMap<QString, QByteArray> files;
    // The written files are read back by name, so two conversions compare byte for byte, names
    // included.
    for (const QString& name : QDir(into).entryList(QDir::Files))
        files.insert(name, moravel::test::readBytes(QDir(into).filePath(name)));
    return files;
}

} // namespace

TEST(CardSource, AStoreOfACardsFilesReadsAsItsFolder) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("card")) + u'/';
    moravel::tools::writeSampleCard(folder, moravel::test::cardOptions(3, true));
    const CardSource fromFolder(folder);
    const CardSource fromStore(storeOf(folder));
    const QStringList catalogue = {"20210301", "20210302", "20210303"};
    EXPECT_EQ(fromStore.names().size(), 13); // three days of four files, and MORVEL.TXT

    for (int day = 0; day < 3; ++day) {
        const auto a = loadDay(fromFolder, catalogue, day), b = loadDay(fromStore, catalogue, day);
        ASSERT_TRUE(a.ok && b.ok) << b.messages.join(u' ').toStdString();
        EXPECT_EQ(b.messages, a.messages);
        EXPECT_EQ(b.data.LAC_Data, a.data.LAC_Data);
        EXPECT_EQ(b.data.LVC_Data, a.data.LVC_Data);
        EXPECT_EQ(b.data.LA_List, a.data.LA_List);
        // Only the two files named here are read when a day loads; the raw seconds come separately
        // through loadRawDay.
        EXPECT_EQ(b.filesRead, QStringList({catalogue[day] + ".LAC", catalogue[day] + ".LVC"}));
        const auto rawA = moravel::data::loadRawDay(fromFolder, catalogue[day]);
        const auto rawB = moravel::data::loadRawDay(fromStore, catalogue[day]);
        ASSERT_EQ(rawB.s.seconds.size(), size_t(moravel::data::SecondsPerDay));
        EXPECT_EQ(rawB.s.seconds, rawA.s.seconds);
        EXPECT_EQ(rawB.v.seconds, rawA.v.seconds);
    }
    const auto fromCard = converted(fromFolder, tmp.filePath(QStringLiteral("a")));
    EXPECT_EQ(fromCard.size(), 12);
    // The same map from the store means every CSV file has the same name and the same bytes as
    // from the folder.
    EXPECT_EQ(converted(fromStore, tmp.filePath(QStringLiteral("b"))), fromCard);
}

TEST(CardSource, WhatAStoreCannotGiveIsNamedAsTheStoreNamesIt) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("card")) + u'/';
    moravel::tools::writeSampleCard(folder, moravel::test::cardOptions(2, true));
    const auto store = storeOf(folder);
    // Removing the file makes the sound channel count as missing, with the plain "not there"
    // reason rather than the store's.
    store->files.remove(QStringLiteral("20210301.LA"));
    // An unreadable file is held but fails on read: the raw LV gives the store's reason, and the
    // second day's LVC makes the whole day fail to load.
    store->unreadable = {QStringLiteral("20210301.LV"), QStringLiteral("20210302.LVC")};
    const CardSource card(store);

    const auto raw = moravel::data::loadRawDay(card, QStringLiteral("20210301"));
    EXPECT_TRUE(raw.s.missing);
    EXPECT_EQ(raw.s.reason, QStringLiteral("20210301.LA がありません。"));
    EXPECT_TRUE(raw.v.failed());
    EXPECT_EQ(raw.v.reason, QStringLiteral("mem:20210301.LV: gone"));

    const auto day = loadDay(card, {"20210301", "20210302"}, 1);
    EXPECT_FALSE(day.ok);
    EXPECT_EQ(day.messages, QStringList{QStringLiteral("mem:20210302.LVC\r\nデータが存在していません")});
    // lines() throws for a file the store cannot read, while a readable one such as MORVEL.TXT is
    // decoded into text lines.
    EXPECT_THROW(card.lines(QStringLiteral("20210302.LVC")), DataError);
    EXPECT_EQ(card.lines(QStringLiteral("MORVEL.TXT")).value(0), QStringLiteral("中央区立体駐車場新築工事,"));
}
