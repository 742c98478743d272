/*
 * Walks a PDF's classic cross-reference chain by hand, before any library parses the file, and
 * defines PdfError. checkCrossReferences finds the last startxref near the end and reads each
 * "xref" table's subsection headers. It steps over their 20-byte entries by arithmetic, then walks
 * the trailer dictionary with Tokens and skipValue to find /Prev, which leads to the next section.
 * A cross-reference stream, or a trailer with /XRefStm, throws StreamXref; any other break throws
 * Damaged with an English reason marked for translation. The result is the number of sections in
 * the chain.
 */
#include "report/PdfStructure.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace moravel::report {

// Without a detail the message falls back to the kind's number, as "PDF error 3".
PdfError::PdfError(Kind kind, const QString& detail)
    : DataError(detail.isEmpty() ? QStringLiteral("PDF error %1").arg(static_cast<int>(kind)) : detail,
                QString(), detail),
      m_kind(kind), m_detail(detail) {}

namespace {

bool isWhite(char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

// `how` in English, translated by the command that says it (context "PdfDamage").
[[noreturn]] void damaged(const char* how) {
    throw PdfError(PdfError::Kind::Damaged, QString::fromLatin1(how));
}

// The tokens of PDF syntax, as far as a trailer needs them.
class Tokens {
public:
    Tokens(const QByteArray& bytes, qsizetype at) : m_b(&bytes), m_at(at) {}
    qsizetype at() const { return m_at; }

    // A comment runs to its line end; that CR or LF is then skipped as white space on the next
    // turn.
    void skipWhite() {
        while (m_at < m_b->size()) {
            if (isWhite((*m_b)[m_at])) {
                ++m_at;
            } else if ((*m_b)[m_at] == '%') {
                while (m_at < m_b->size() && (*m_b)[m_at] != '\n' && (*m_b)[m_at] != '\r')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    // The next token: "<<", ">>", "[", "]", a name with its escapes decoded ("/Prev"), a string as
    // "(", a hex string as "<", or a number or keyword as written. Empty at the end.
    QByteArray next() {
        skipWhite();
        if (m_at >= m_b->size())
            return {};
        const char c = (*m_b)[m_at];
        // "<<" and ">>" are tested before a single '<', so a dictionary is never read as a hex
        // string.
        if ((c == '<' || c == '>') && m_at + 1 < m_b->size() && (*m_b)[m_at + 1] == c) {
            m_at += 2;
            return QByteArray(2, c);
        }
        if (c == '[' || c == ']' || c == '{' || c == '}') {
            ++m_at;
            return QByteArray(1, c);
        }
        if (c == '/') {
            QByteArray name("/");
            ++m_at;
            while (m_at < m_b->size() && !isWhite((*m_b)[m_at]) && !isDelimiter((*m_b)[m_at])) {
                // "#" and two hex digits stand for one byte, "/A#20B" giving "/A B"; when they are
                // not hex, the '#' is kept as written.
                if ((*m_b)[m_at] == '#' && m_at + 2 < m_b->size()) {
                    bool ok = false;
                    const int v = m_b->mid(m_at + 1, 2).toInt(&ok, 16);
                    if (ok) {
                        name.append(static_cast<char>(v));
                        m_at += 3;
                        continue;
                    }
                }
                name.append((*m_b)[m_at++]);
            }
            return name;
        }
        if (c == '(') {
            // The opening '(' raises depth to 1, balanced inner parentheses are counted, and a
            // backslash skips the byte after it, so "\)" closes nothing. "(a(b)c)" ends at its
            // last ')'. Only "(" comes back: the trailer's strings are never needed.
            int depth = 0;
            while (m_at < m_b->size()) {
                const char d = (*m_b)[m_at++];
                if (d == '\\') {
                    ++m_at;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    return QByteArray("(");
                }
            }
            damaged(QT_TRANSLATE_NOOP("PdfDamage", "a string of its trailer does not end"));
        }
        if (c == '<') {
            // A hex string holds no '>', so the first one ends it.
            const qsizetype end = m_b->indexOf('>', m_at);
            if (end < 0)
                damaged(QT_TRANSLATE_NOOP("PdfDamage", "a string of its trailer does not end"));
            m_at = end + 1;
            return QByteArray("<");
        }
        if (c == '>' || c == ')')
            damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer is not in order"));
        const qsizetype start = m_at;
        while (m_at < m_b->size() && !isWhite((*m_b)[m_at]) && !isDelimiter((*m_b)[m_at]))
            ++m_at;
        return m_b->mid(start, m_at - start);
    }

private:
    const QByteArray* m_b;
    qsizetype m_at;
};

// Skips one value (a number, "n g R", a name, a string, an array or a dictionary) and gives its
// first token.
QByteArray skipValue(Tokens& t, int depth = 0) {
    // Bounds the recursion, so deeply nested arrays or dictionaries cannot exhaust the stack.
    if (depth > 100)
        damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer nests too deep"));
    const QByteArray first = t.next();
    if (first.isEmpty())
        damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer does not end"));
    if (first == "<<") {
        for (;;) {
            const QByteArray key = t.next();
            if (key == ">>")
                return first;
            if (!key.startsWith('/'))
                damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer is not in order"));
            skipValue(t, depth + 1);
        }
    }
    if (first == "[") {
        for (;;) {
            // A copy of the tokenizer looks ahead, and its position is taken over only when the
            // array ends.
            Tokens peek = t;
            if (peek.next() == "]") {
                t = peek;
                return first;
            }
            skipValue(t, depth + 1);
        }
    }
    if (first == ">>" || first == "]")
        damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer is not in order"));
    // "n g R": a reference is one value.
    if (std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Takes a following "g R" only when both are there: in "/Prev 1234 /Size 9" the peek meets
        // "/Size", so 1234 alone is the value.
        Tokens peek = t;
        const QByteArray generation = peek.next();
        if (!generation.isEmpty() &&
            std::all_of(generation.begin(), generation.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            peek.next() == "R")
            t = peek;
    }
    return first;
}

// A token that is not a whole number, or is negative, is refused with `what`: "12.0" and "-5" both
// fail.
qint64 number(const QByteArray& token, const char* what) {
    bool ok = false;
    const qint64 v = token.toLongLong(&ok);
    if (!ok || v < 0)
        damaged(what);
    return v;
}

} // namespace

int checkCrossReferences(const QByteArray& bytes) {
    const qsizetype tail = std::max<qsizetype>(0, bytes.size() - 1024);
    const qsizetype start = bytes.lastIndexOf("startxref");
    // lastIndexOf gives -1 when there is no startxref at all, which is below tail, so that case is
    // refused too.
    if (start < tail)
        damaged(QT_TRANSLATE_NOOP("PdfDamage", "it has no startxref at its end"));
    // 9 is the length of "startxref".
    Tokens after(bytes, start + 9);
    qint64 offset = number(after.next(), QT_TRANSLATE_NOOP("PdfDamage", "its startxref gives no offset"));
    QSet<qint64> seen;
    int sections = 0;
    for (;;) {
        // Every offset is followed once and at most 1000 sections are read, so a /Prev chain that
        // loops still ends.
        if (offset >= bytes.size() || seen.contains(offset) || ++sections > 1000)
            damaged(QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference sections cannot be followed"));
        seen.insert(offset);
        Tokens t(bytes, static_cast<qsizetype>(offset));
        const QByteArray keyword = t.next();
        // A classic section starts with "xref"; a digit token there is the object number of "12 0
        // obj", where a cross-reference stream begins.
        if (keyword != "xref") {
            // "12 0 obj": a cross-reference stream.
            if (!keyword.isEmpty() &&
                std::all_of(keyword.begin(), keyword.end(), [](char c) { return c >= '0' && c <= '9'; }))
                throw PdfError(PdfError::Kind::StreamXref);
            damaged(QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference is not where the file says"));
        }
        // Subsections of entries of 20 bytes each, up to the trailer.
        qsizetype at = t.at();
        for (;;) {
            Tokens s(bytes, at);
            const QByteArray first = s.next();
            if (first == "trailer") {
                at = s.at();
                break;
            }
            number(first, QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference table is damaged"));
            const qint64 count =
                number(s.next(), QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference table is damaged"));
            // Each entry is exactly 20 bytes with its line end, so "0 6" steps over 120 bytes from
            // the first entry.
            s.skipWhite();
            // More entries than the file could hold are refused before count * 20 is computed, so
            // that product cannot overflow.
            if (count > bytes.size() / 20)
                damaged(QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference table is damaged"));
            at = s.at() + static_cast<qsizetype>(count) * 20;
            if (at > bytes.size())
                damaged(QT_TRANSLATE_NOOP("PdfDamage", "its cross-reference table is cut short"));
        }
        Tokens trailer(bytes, at);
        if (trailer.next() != "<<")
            damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer is no dictionary"));
        std::optional<qint64> prev;
        for (;;) {
            const QByteArray key = trailer.next();
            if (key == ">>")
                break;
            if (!key.startsWith('/'))
                damaged(QT_TRANSLATE_NOOP("PdfDamage", "its trailer is not in order"));
            if (key == "/XRefStm")
                throw PdfError(PdfError::Kind::StreamXref);
            // Every value is skipped whatever it holds; for /Prev its first token is the offset.
            const QByteArray value = skipValue(trailer);
            if (key == "/Prev")
                prev = number(value, QT_TRANSLATE_NOOP("PdfDamage", "its trailer's /Prev is no offset"));
        }
        // A section without /Prev is the oldest; sections counts it, the one named by startxref
        // and each one between them.
        if (!prev)
            return sections;
        offset = *prev;
    }
}

} // namespace moravel::report
