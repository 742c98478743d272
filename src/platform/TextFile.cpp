/*
 * Reads text files by their byte order mark as UTF-8 or UTF-16, or otherwise as code page 932,
 * into lines split at CR, LF or CRLF, and throws DataError for any character it cannot read.
 * Writes lines in code page 932 with CRLF endings, reusing the old bytes of every line whose text
 * did not change. Each write goes through PendingFile, so the target is replaced only on commit;
 * TextWriter does the same for a stream of lines through a 1 MiB buffer.
 */
#include "platform/TextFile.h"

#include "platform/FileSystem.h"
#include "platform/Files.h"

#include "common/Errors.h"
#include "common/Text.h"

#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <cstring>

namespace moravel::platform {

namespace {

// A CRLF is one break, and no empty line follows the last break: "a\r\nb\n" gives ["a", "b"],
// while "a\n\nb" gives ["a", "", "b"].
QStringList splitDecoded(const QString& text) {
    QStringList lines;
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(QString(s + start, i - start));
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QString(s + start, n - start));
    return lines;
}

QString strictDecode(QStringDecoder::Encoding encoding, const char* data, qsizetype size, const char* name) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, size));
    // A lone half of a surrogate pair is no character: the decoder lets it through.
    bool lone = false;
    for (qsizetype i = 0; i < text.size() && !lone; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            lone = text[i].isSurrogate();
    }
    if (decoder.hasError() || lone)
        throw DataError(
            QStringLiteral("%1として読めない文字が含まれています。").arg(QString::fromLatin1(name)));
    return text;
}

} // namespace

bool hasByteOrderMark(const QByteArray& bytes) {
    auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype n = bytes.size();
    return (n >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) ||
           (n >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) || (n >= 2 && byte(0) == 0xFE && byte(1) == 0xFF);
}

QString decodeCp932Line(QByteArrayView bytes) {
    // ASCII bytes read the same as Latin-1, so the table decoder is needed only for lines that
    // hold a byte above 0x7F.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());
    return cp932::decode(bytes);
}

QStringList decodeLines(const QByteArray& bytes) {
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    auto byte = [&](qsizetype i) { return static_cast<unsigned char>(d[i]); };
    // The mark is skipped, so it never appears at the start of the first line.
    if (n >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return splitDecoded(strictDecode(QStringDecoder::Utf8, d + 3, n - 3, "UTF-8"));
    if (n >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        // UTF-16 needs whole two-byte units: FF FE 41 00 42 leaves three bytes after the mark and
        // is refused before decoding.
        if ((n - 2) % 2 != 0)
            throw DataError(QStringLiteral("UTF-16として読めない文字が含まれています。"));
        return splitDecoded(strictDecode(QStringDecoder::Utf16LE, d + 2, n - 2, "UTF-16"));
    }
    if (n >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        if ((n - 2) % 2 != 0)
            throw DataError(QStringLiteral("UTF-16として読めない文字が含まれています。"));
        return splitDecoded(strictDecode(QStringDecoder::Utf16BE, d + 2, n - 2, "UTF-16"));
    }
    // Code page 932: neither CR nor LF can be the second byte of a double-byte character, so the
    // bytes are split into lines first and only lines with bytes above 0x7F go through the decoder.
    QStringList lines;
    for (const QByteArrayView line : cp932Lines(bytes))
        lines.append(decodeCp932Line(line));
    return lines;
}

QList<QByteArrayView> cp932Lines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            lines.append(QByteArrayView(d + start, i - start));
            if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QByteArrayView(d + start, n - start));
    return lines;
}

QByteArray readBytes(const QString& path, qint64 limit) {
    QByteArray bytes;
    readBytesInto(path, bytes, limit);
    return bytes;
}

void readBytesInto(const QString& path, QByteArray& bytes, qint64 limit) {
    // The caller's buffer is handed over and the result is moved back into it, so the same
    // QByteArray can be read into again.
    sys::FileBytes file = sys::readRegularFile(path, limit, std::move(bytes));
    // For example, a 33554432-byte file under a 16 MiB limit reports "32.0 MB, more than a file of
    // the card can hold (16 MB)"; the limit is shown in whole MB.
    if (file.tooLarge)
        throw DataError(QStringLiteral("%1\r\nを読み込めません。").arg(QDir::toNativeSeparators(path)), path,
                        QStringLiteral("%1 MB, more than a file of the card can hold (%2 MB)")
                            .arg(QString::number(double(file.size) / (1024 * 1024), 'f', 1))
                            .arg(limit / (1024 * 1024)));
    if (!file.reason.isEmpty())
        throw DataError(QStringLiteral("%1\r\nを読み込めません。").arg(QDir::toNativeSeparators(path)), path,
                        file.reason);
    bytes = std::move(file.bytes);
}

QStringList readLines(const QString& path) {
    const QByteArray bytes = readBytes(path);
    // Only decoding errors get the path added in front; a read error from readBytes is thrown
    // before the try and already carries the path.
    try {
        return decodeLines(bytes);
    } catch (const DataError& e) {
        throw DataError(
            QStringLiteral("%1\r\nを読み込めません。%2").arg(QDir::toNativeSeparators(path), e.text()));
    }
}

namespace {

// The code page 932 bytes of one character (one or two UTF-16 units); empty when the code page has
// no place for it. Half of a surrogate pair is no character: it has no place anywhere.
QByteArray encodeCharacter(QStringView character) {
    // A single unit must not be a surrogate, and two units must be a high half followed by a low
    // half; anything else has no bytes.
    if (character.size() == 1 ? character[0].isSurrogate()
                              : !(character[0].isHighSurrogate() && character[1].isLowSurrogate()))
        return {};
    return cp932::encodeCharacter(character);
}

// Calls `each` with every character of the text (a surrogate pair as one).
template <class F> void forEachCharacter(QStringView text, F each) {
    for (qsizetype i = 0; i < text.size();) {
        // A high half with no low half after it is passed on alone, as one character.
        const qsizetype len =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (!each(text.mid(i, len)))
            return;
        i += len;
    }
}

} // namespace

QByteArray encodeCp932(QStringView original) {
    if (isAscii(original))
        return original.toLatin1();
    // The whole-text conversion is tried first, and the text is walked one character at a time
    // only when that conversion gives nothing.
    if (std::optional<QByteArray> bytes = cp932::encodeText(original))
        return *bytes;
    // Some character has no place in the quick conversion: one character at a time, and "?" where
    // the code page has none, as the system's own conversion does.
    QByteArray bytes;
    forEachCharacter(original, [&](QStringView c) {
        const QByteArray part = encodeCharacter(c);
        // Each character the code page lacks becomes exactly one "?".
        bytes.append(part.isEmpty() ? QByteArray("?") : part);
        return true;
    });
    return bytes;
}

std::optional<QString> firstUnwritableInCp932(QStringView text) {
    if (isAscii(text))
        return std::nullopt;
    std::optional<QString> found;
    forEachCharacter(text, [&](QStringView c) {
        if (encodeCharacter(c).isEmpty())
            found = c.size() == 1 && c[0].isSurrogate()
                        ? QStringLiteral("U+%1").arg(c[0].unicode(), 4, 16, QLatin1Char('0')).toUpper()
                        : c.toString();
        // Returning false stops the walk at the first unwritable character.
        return !found;
    });
    return found;
}

QString writeFailure(const QString& path) {
    return QStringLiteral("%1\r\nに書き込めませんでした。書き込み禁止、空き容量の不足、またはカードの取り外し"
                          "を確認してください。")
        .arg(QDir::toNativeSeparators(path));
}

DataError writeError(const QString& path, const QString& reason) {
    return DataError(writeFailure(path), path, reason);
}

// strerror's text follows the C library's locale and is read in the local 8-bit encoding.
QString systemReason(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

std::vector<bool> keptLines(const QStringList& lines, const QByteArray& original) {
    // Only a file in the code page has bytes to keep; one with a byte order mark is written anew.
    std::vector<bool> kept(static_cast<size_t>(lines.size()), false);
    if (hasByteOrderMark(original))
        return kept;
    const QList<QByteArrayView> before = cp932Lines(original);
    // Lines are compared index by index: for old ["A", "B"] and new ["X", "A", "B"], no line is
    // kept, since X≠A, A≠B and index 2 has no old line.
    for (qsizetype i = 0; i < lines.size() && i < before.size(); ++i)
        kept[static_cast<size_t>(i)] = decodeCp932Line(before[i]) == lines[i];
    return kept;
}

QByteArray linesKeepingBytes(const QStringList& lines, const QByteArray& original) {
    const std::vector<bool> kept = keptLines(lines, original);
    // This is empty when the original has a mark, but then no line is kept, so before is never
    // indexed.
    const QList<QByteArrayView> before =
        hasByteOrderMark(original) ? QList<QByteArrayView>() : cp932Lines(original);
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (kept[static_cast<size_t>(i)]) {
            bytes.append(before[i]);
        } else {
            // A changed line holding a character the code page lacks stops the whole write with
            // its 1-based line number, before any file is made.
            if (const auto bad = firstUnwritableInCp932(line))
                throw DataError(QStringLiteral("%1行目に設定ファイルに書けない文字「%2」が含まれています")
                                    .arg(i + 1)
                                    .arg(*bad));
            bytes.append(encodeCp932(line));
        }
        // Every line ends in CRLF, the last one too, whatever line endings the original had.
        bytes.append("\r\n", 2);
    }
    return bytes;
}

void writeLines(const QString& path, const QStringList& lines, const QByteArray& original) {
    // All the bytes are built before the pending file exists, so an unwritable character leaves
    // the target untouched.
    PendingFile file(path, linesKeepingBytes(lines, original));
    file.commit();
}

TextWriter::TextWriter(const QString& path) : m_path(path), m_file(std::make_unique<PendingFile>(path)) {
    // Written beside the target and put in its place by commit(), as every file of the program; a
    // failure carries the system's reason in the user's language.
    m_buffer.reserve(1 << 20);
}

TextWriter::~TextWriter() = default;

void TextWriter::flush() {
    // With nothing buffered there is no write and no error, even after commit.
    if (m_buffer.isEmpty())
        return;
    // m_file is empty only after commit() has taken it.
    if (!m_file)
        throw DataError(writeFailure(m_path));
    m_file->write(m_buffer);
    m_buffer.clear();
}

void TextWriter::writeLine(QStringView line) {
    m_buffer.append(encodeCp932(line));
    m_buffer.append("\r\n", 2);
    // The buffered bytes go to the file each time they reach 1 MiB (1048576 bytes).
    if (m_buffer.size() >= (1 << 20))
        flush();
}

void TextWriter::commit() {
    // The last buffered bytes go out before the file is put in place.
    flush();
    if (!m_file)
        throw DataError(writeFailure(m_path));
    // The file is moved out first, so a second commit() finds no file and throws instead of
    // committing again.
    std::unique_ptr<PendingFile> file = std::move(m_file);
    file->commit();
}

} // namespace moravel::platform
