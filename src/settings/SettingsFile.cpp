/*
 * Reads, checks and writes the card's MORVEL.TXT settings file. parseSettingsFile turns its lines
 * into item texts, weekday flags and LED hours, settingsFileLines produces the sixteen lines back,
 * and itemLine maps an item to its line. inputCheck gathers the length, number and character tests
 * into one list of messages. registerSettings drives a write: it asks and warns through the
 * callbacks in a fixed order, then under a lock rereads the file with settingsBase, compares it
 * with the state editing began from, and only then writes.
 */
#include "settings/SettingsFile.h"

#include "common/Checked.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QLockFile>

namespace moravel::settings {

// Indexed by item number, in the same order as itemLabels; the last two, of 3 characters, are the
// noise and vibration reference values.
const std::array<int, ItemCount>& itemLengths() {
    static const std::array<int, ItemCount> lengths = {16, 16, 12, 12, 12, 12, 40, 12, 12, 3, 3};
    return lengths;
}

const std::array<QString, ItemCount>& itemLabels() {
    static const std::array<QString, ItemCount> labels = {
        QStringLiteral("現場名"),     QStringLiteral("測定場所"),        QStringLiteral("測定位置"),
        QStringLiteral("・振動V"),    QStringLiteral("規制基準・騒音S"), QStringLiteral("・振動V"),
        QStringLiteral("特記事項"),   QStringLiteral("測定機関"),        QStringLiteral("測定者"),
        QStringLiteral("騒音基準値"), QStringLiteral("振動基準値")};
    return labels;
}

// Plain concatenation: the directory must already end with a separator, "E:/" giving
// "E:/MORVEL.TXT".
QString settingsFilePath(const QString& directory) {
    return directory + QStringLiteral("MORVEL.TXT");
}

namespace {

QString without(QString text, const QString& what) {
    text.remove(what);
    return text;
}

// Removes every occurrence of the key, then reads the first two characters as the hour:
// "START,08:30" gives "08:30", then "08", then 8. Anything outside 0 to 23, or that tryToInt
// rejects, gives nothing.
std::optional<int> hourOf(const QString& line, const QString& key) {
    int hour = -1;
    if (!tryToInt(without(line, key).left(2), hour) || hour < 0 || hour > 23)
        return std::nullopt;
    return hour;
}

} // namespace

// Checks stop at the first problem: corrupt is set and the content is returned as far as it was
// read, so the items are filled once the keys pass even when the weekday flags or hours are bad.
SettingsContent parseSettingsFile(const QStringList& lines) {
    SettingsContent c;
    // Lines are numbered from 1 here, as a person counts them in the file, while itemLine numbers
    // them from 0.
    auto line = [&](int number) {
        return number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
    };
    // A line that does not exist fails its test.
    const bool keys = lines.size() >= 15 && line(14).contains(u"WEEK") && line(15).contains(u"START") &&
                      lines.last().contains(u"STOP");
    // Without the keys, the parse stops before reading anything: every item is empty and neither
    // hour is set.
    if (!keys) {
        c.corrupt = true;
        return c;
    }
    for (int i = 0; i <= 10; ++i) {
        QString text;
        if (i == 9)
            text = without(line(10), QStringLiteral("S-ALA,"));
        else if (i == 10)
            text = without(line(12), QStringLiteral("V-ALA,"));
        else if (i == 3)
            text = without(line(3), QStringLiteral(","));
        else
            text = without(line(i + 1), QStringLiteral(","));
        c.items[static_cast<size_t>(i)] = text;
    }
    // Once the key is removed, exactly seven characters, each '0' or '1': "WEEK,1111100" sets the
    // first five days.
    const QString flags = without(line(14), QStringLiteral("WEEK,"));
    if (flags.size() != 7) {
        c.corrupt = true;
        return c;
    }
    for (int i = 0; i < 7; ++i) {
        if (flags[i] == u'1')
            c.week[static_cast<size_t>(i)] = true;
        else if (flags[i] != u'0') {
            c.corrupt = true;
            return c;
        }
    }
    // A bad start hour returns before the stop hour is read, leaving stopHour empty; a bad stop
    // hour keeps the start hour set.
    c.startHour = hourOf(line(15), QStringLiteral("START,"));
    if (!c.startHour) {
        c.corrupt = true;
        return c;
    }
    c.stopHour = hourOf(line(16), QStringLiteral("STOP,"));
    if (!c.stopHour)
        c.corrupt = true;
    return c;
}

int itemLine(int item) {
    // The position of the vibration meter is the fourth line, which repeats the third.
    return item <= 8 ? item : item == ReferenceS ? 9 : 11;
}

QStringList settingsFileLines(const SettingsEntries& e) {
    const QString comma = QStringLiteral(",");
    const ItemTexts& items = e.items;
    QStringList lines;
    lines << items[0] + comma << items[1] + comma << items[2] + comma << items[2] + comma;
    for (size_t i = 4; i <= 8; ++i)
        lines << items[i] + comma;
    lines << QStringLiteral("S-ALA,") + items[9] << QStringLiteral("S-ALMODE,0")
          << QStringLiteral("V-ALA,") + items[10] << QStringLiteral("V-ALMODE,0")
          << QStringLiteral("WEEK,") + e.weekFlags
          << QStringLiteral("START,") + e.startHour + u':' + e.startMinute
          << QStringLiteral("STOP,") + e.stopHour + u':' + e.stopMinute;
    return lines;
}

// Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts as two.
bool lengthCheck(int maximum, const QString& text, QStringList& messages, const QString& label) {
    if (text.size() <= maximum)
        return true;
    messages.append(label + QStringLiteral("の文字数が") + QString::number(maximum) +
                    QStringLiteral("文字を超えています。"));
    return false;
}

// Exactly one message for an empty or non-integer text, value then being 0 so the range tests stay
// quiet; otherwise one message below 0 or above 99, so "-1" and "100" each give one and "0" to
// "99" none.
void numberCheck(const QString& text, const QString& label, QStringList& messages) {
    int value = 0;
    if (text.isEmpty()) {
        messages.append(label + QStringLiteral("に数値が記入されていません"));
    } else if (!tryToInt(text, value)) {
        value = 0;
        messages.append(label + QStringLiteral("に整数以外の数値、または文字列が記入されています"));
    }
    if (value < 0)
        messages.append(label + QStringLiteral("に0以下の数値が記入されています"));
    if (value > 99)
        messages.append(label + QStringLiteral("に99以上の数値が記入されています"));
}

// At most one control-character message however many there are, covering C0, DEL and C1 (0x80 to
// 0x9F), then one for the first character code page 932 cannot encode, so one item can add two
// messages.
void characterCheck(const QString& text, const QString& label, QStringList& messages) {
    // A line break would split the item's line of the file; every other control character goes too.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) {
            messages.append(label + QStringLiteral("に改行やタブなどの制御文字が含まれています"));
            break;
        }
    if (const auto bad = platform::firstUnwritableInCp932(text))
        messages.append(label +
                        QStringLiteral("に設定ファイルに書けない文字「%1」が含まれています").arg(*bad));
}

// Messages come item by item in index order, and within an item length before number before
// characters; every test runs, so one item can contribute several.
QStringList inputCheck(const ItemTexts& items) {
    QStringList messages;
    for (size_t i = 0; i < items.size(); ++i) {
        lengthCheck(itemLengths()[i], items[i], messages, itemLabels()[i]);
        if (i == ReferenceS || i == ReferenceV)
            numberCheck(items[i], itemLabels()[i], messages);
        characterCheck(items[i], itemLabels()[i], messages);
    }
    return messages;
}

// A symbolic link counts as existing even when info.exists is false because its target is missing;
// an existing file is read whole into bytes.
SettingsBase settingsBase(const QString& directory) {
    SettingsBase base;
    const QString path = settingsFilePath(directory);
    const QFileInfo info(path);
    base.existed = info.exists() || info.isSymLink();
    if (base.existed)
        base.bytes = platform::readBytes(path);
    return base;
}

QString changedWhileEditedMessage() {
    return QStringLiteral("MORVEL.TXTは編集中に変更されました。書き込みませんでした。") +
           QStringLiteral("\r\n") + QStringLiteral("カードを開き直してから、もう一度設定してください。");
}

// Every Yes/No question comes before the lock is taken, and each early return before it leaves the
// file as it was.
RegisterOutcome registerSettings(const QString& directory, const SettingsEntries& entries,
                                 const RegisterCallbacks& callbacks,
                                 const std::optional<SettingsBase>& base) {
    if (directory.isEmpty()) {
        callbacks.information(QStringLiteral("ディレクトリが指定されていません\r\n"
                                             "メインウィンドウでディレクトリを指定してください"));
        return RegisterOutcome::NoDirectory;
    }
    // Asked only when the volume reports a name other than FAT32; No returns Declined before the
    // entries are checked.
    if (callbacks.fileSystemName() != u"FAT32" &&
        !callbacks.ask(QStringLiteral("選択したディレクトリのファイルシステムが「FAT32」ではありません。\r\n"
                                      "データを書き込みますか")))
        return RegisterOutcome::Declined;
    // A caller's own check replaces inputCheck entirely rather than adding to it.
    const QStringList messages =
        callbacks.inputCheck ? callbacks.inputCheck(entries.items) : inputCheck(entries.items);
    if (!messages.isEmpty()) {
        QString text;
        // All messages go into a single warning, each ending with CRLF.
        for (const QString& m : messages)
            text += m + QStringLiteral("\r\n");
        callbacks.warning(text);
        return RegisterOutcome::Refused;
    }
    if (!callbacks.ask(directory + QStringLiteral("に設定ファイルを作成します。よろしいですか？")))
        return RegisterOutcome::Declined;
    const QString path = settingsFilePath(directory);
    if (platform::fileExists(path) &&
        !callbacks.ask(QStringLiteral("ファイルが既に存在しています。上書きしますか？")))
        return RegisterOutcome::Declined;
    // One writer at a time: another program's change is never overwritten unseen. Where no lock can
    // be made (a write-protected card), the write itself says why it fails.
    QLockFile lock(directory + QStringLiteral(".MORVEL.TXT.lock"));
    // A lock older than 60 seconds counts as stale and can be taken over; tryLock waits up to 20
    // seconds. Only LockFailedError, a lock held by another, refuses the write. The QLockFile
    // unlocks when it goes out of scope, on every return and throw.
    lock.setStaleLockTime(60 * 1000);
    if (!lock.tryLock(20 * 1000) && lock.error() == QLockFile::LockFailedError)
        throw DataError(QStringLiteral("MORVEL.TXTは別のプログラムが書き込み中です。"), path,
                        QStringLiteral("another program is writing it"));
    // Written beside the old file and renamed over it: a failed write leaves the old file as it was.
    // The lines that did not change keep the old file's bytes.
    QByteArray original;
    bool existsNow = false;
    // Read again under the lock, so that the comparison with base and the write see the same file.
    try {
        const SettingsBase now = settingsBase(directory);
        existsNow = now.existed;
        original = now.bytes;
    } catch (const DataError&) {
        // An old file that cannot be read has nothing to keep.
        existsNow = true;
    }
    // Without base nothing is compared and the file is replaced. With base, a file that appeared,
    // disappeared or changed in any byte gives Changed; an unreadable file counts as existing with
    // no bytes, so it matches only a base that existed with empty bytes.
    if (base && (base->existed != existsNow || base->bytes != original)) {
        callbacks.warning(changedWhileEditedMessage());
        return RegisterOutcome::Changed;
    }
    // original is empty where there was no file or it could not be read, leaving writeLines
    // nothing to keep.
    platform::writeLines(path, settingsFileLines(entries), original);
    callbacks.information(QStringLiteral("保存完了しました"));
    return RegisterOutcome::Written;
}

} // namespace moravel::settings
