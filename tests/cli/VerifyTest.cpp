// verify: a report's "yes" only where the card makes the report as it stands, and a "no" with the
// reason for everything else.
#include "CliRun.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <atomic>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <thread>
#include <zlib.h>

using moravel::test::cli;
using moravel::test::CliResult;
using moravel::test::readBytes;
using moravel::test::writeBytes;

namespace {

class Verify : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        card = tmp.filePath("card");
        moravel::tools::writeSampleCard(card, moravel::test::cardOptions(6));
        pdf = tmp.filePath("period.pdf");
        ASSERT_EQ(report(card, pdf).code, 0);
    }

    // The report of days 2 to 5 of a card with the choices a user would make.
    CliResult report(const QString& dir, const QString& file) {
        return cli({"report", dir, file, "--period", "20210302", "20210305", "--from", "08:00", "--to",
                    "18:00", "--kind", "table", "--columns", "L05,Lmax"});
    }
    // verify of a file against the card: its exit status and what it says on standard error.
    CliResult verify(const QString& file) { return cli({"verify", file, card}); }

    QTemporaryDir tmp;
    QString card, pdf;
};

// Replaces every occurrence of a text by one of the same length, leaving the PDF's offsets valid.
QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    EXPECT_EQ(from.size(), to.size());
    EXPECT_TRUE(bytes.contains(from));
    return bytes.replace(from, to);
}

} // namespace

TEST_F(Verify, TheCardThatMadeTheReportVerifiesIt) {
    const CliResult r = verify(pdf);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("20210305.LVC: as the report read it\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("the card gives the report (period 20210302 20210305, Moravel 1.0.1.6): every "
                               "file as it read it, every page as it shows\n"))
        << r.out.toStdString();
    const CliResult quiet = cli({"verify", pdf, card, "--quiet"});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
    // The same inputs make the same pages: a second report verifies against the first one's card.
    const QString second = tmp.filePath("second.pdf");
    ASSERT_EQ(report(card, second).code, 0);
    EXPECT_EQ(verify(second).code, 0);
}

TEST_F(Verify, WhatIsNotAReportOfThisCardIsANoWithItsReason) {
    const QByteArray bytes = readBytes(pdf);
    const qsizetype begin = bytes.indexOf("<?xpacket begin");
    const qsizetype end = bytes.indexOf("<?xpacket end=\"w\"?>") + 19;
    ASSERT_GT(begin, 0);
    const QByteArray packet = bytes.mid(begin, end - begin);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    QList<Case> cases;
    cases.append({"only the record", packet, "not a PDF file"});
    cases.append({"cut short", bytes.left(bytes.size() * 6 / 10), "cannot be read as a PDF"});
    {
        const QString other = tmp.filePath("other.pdf");
        {
            QPdfWriter writer(other);
            QPainter p(&writer);
            p.drawText(100, 100, "not a report");
        }
        // The record pasted into a comment of its page, uncompressed: its bytes are in the file.
        QByteArray comment;
        for (const QByteArray& line : packet.split('\n'))
            comment += '%' + line + '\n';
        QPDF doc;
        const std::string otherName = other.toStdString();
        doc.processFile(otherName.c_str());
        QPDFPageDocumentHelper(doc).getAllPages()[0].addPageContents(
            QPDFObjectHandle::newStream(&doc, comment.toStdString()), true);
        const QString pasted = tmp.filePath("pasted.pdf");
        const std::string pastedName = pasted.toStdString(); // the writer keeps the name until it writes
        QPDFWriter writer(doc, pastedName.c_str());
        writer.setCompressStreams(false);
        writer.write();
        ASSERT_TRUE(readBytes(pasted).contains("<moravel:Program>"));
        cases.append({"another program's PDF", readBytes(pasted), "not a report of Moravel"});
    }
    {
        // Written again with its objects in compressed streams: the library would decode those whole.
        QPDF doc;
        doc.processMemoryFile("pdf", bytes.constData(), static_cast<size_t>(bytes.size()));
        const QString packed = tmp.filePath("packed.pdf");
        const std::string packedName = packed.toStdString();
        QPDFWriter writer(doc, packedName.c_str());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        cases.append({"objects in object streams", readBytes(packed),
                      "not a report of Moravel: its cross-reference is a stream, which no report holds"});
    }
    QByteArray huge = bytes;
    huge.resize(65 * 1024 * 1024, ' ');
    cases.append({"65 MB", huge, ": 65.0 MB, larger than any report of Moravel (64 MB)"});
    cases.append({"metadata taken out of the catalog", replaced(bytes, "/Metadata", "/Metadatx"),
                  "holds no record of what it was made from"});
    cases.append({"a record naming a file outside the card", replaced(bytes, "20210301.LAC", "../../dev/ze"),
                  "its record names a file outside the card (../../dev/ze); nothing was read"});
    for (const Case& c : cases) {
        const QString file = tmp.filePath("case.pdf");
        writeBytes(file, c.bytes);
        const CliResult r = verify(file);
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, "") << c.name;
    }
    // In Japanese, how a PDF is damaged is said in Japanese too.
    const QString cut = tmp.filePath("cut.pdf");
    writeBytes(cut, bytes.left(bytes.size() * 6 / 10));
    // The report's path as given.
    EXPECT_EQ(verify(cut).err,
              "moravel-cli: " + cut + ": cannot be read as a PDF: it has no startxref at its end\n");
    EXPECT_EQ(cli({"verify", cut, card}, "ja_JP.UTF-8").err,
              "moravel-cli: " + cut + ": PDFとして読み込めません: 末尾に startxref がありません\n");
    writeBytes(cut, packet);
    EXPECT_EQ(cli({"verify", cut, card}, "ja_JP.UTF-8").err,
              "moravel-cli: " + cut + ": PDFファイルではありません\n");
}

TEST_F(Verify, APageEditedAfterTheFactIsNamed) {
    QPDF doc;
    const std::string pdfName = pdf.toStdString();
    doc.processFile(pdfName.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
    ASSERT_EQ(pages.size(), 1u);
    // A line drawn over the page: the metadata stays as it was.
    pages[0].addPageContents(QPDFObjectHandle::newStream(&doc, "0 0 m 100 100 l S\n"), false);
    const QString edited = tmp.filePath("edited.pdf");
    const std::string editedName = edited.toStdString(); // the writer keeps the name until it writes
    QPDFWriter writer(doc, editedName.c_str());
    writer.write();
    const CliResult r = verify(edited);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("page 1 differs from what the card gives")) << r.err.toStdString();
}

TEST_F(Verify, ACardThatChangedSinceIsANo) {
    // A report made from a copy of the card with a day removed does not verify against the card.
    const QString copy = tmp.filePath("copy");
    QDir().mkpath(copy);
    for (const QString& name : QDir(card).entryList(QDir::Files))
        if (!name.startsWith("20210304"))
            QFile::copy(card + "/" + name, copy + "/" + name);
    const QString fromCopy = tmp.filePath("copy.pdf");
    ASSERT_EQ(report(copy, fromCopy).code, 0);
    CliResult r = verify(fromCopy);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains("20210304.LAC: added to the card since the report was made"))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("the card does not hold what the report")) << r.err.toStdString();
    // A settings file that appeared since.
    const QString noSettings = tmp.filePath("bare");
    moravel::tools::writeSampleCard(noSettings, moravel::test::cardOptions(6));
    ASSERT_TRUE(QFile::remove(noSettings + "/MORVEL.TXT"));
    const QString bare = tmp.filePath("bare.pdf");
    ASSERT_EQ(report(noSettings, bare).code, 0);
    r = cli({"verify", bare, noSettings});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile::copy(card + "/MORVEL.TXT", noSettings + "/MORVEL.TXT");
    r = cli({"verify", bare, noSettings});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("MORVEL.TXT: absent when the report was made, read now"))
        << r.err.toStdString();
    // A day file changed by one byte.
    QByteArray day = readBytes(card + "/20210303.LVC");
    day[day.size() - 3] = day[day.size() - 3] == '1' ? '2' : '1';
    writeBytes(card + "/20210303.LVC", day);
    r = verify(pdf);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains("20210303.LVC: changed since the report was made\n")) << r.out.toStdString();
}

namespace {

// The PDF with an update added to its end, as an editor saves one: each object given replaces the
// one of its number, or is new, in a cross-reference section that points back to the file's own.
QByteArray withUpdate(const QByteArray& pdf, const QMap<int, QByteArray>& objects) {
    const qsizetype at = pdf.lastIndexOf("startxref");
    const QByteArray previous = pdf.mid(at + 9).trimmed().split('\n').value(0).trimmed();
    QPDF doc;
    doc.processMemoryFile("pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFObjectHandle trailer = doc.getTrailer();
    int size = static_cast<int>(trailer.getKey("/Size").getIntValue());
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QMap<int, qsizetype> offsets;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        offsets[it.key()] = out.size();
        out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
        size = std::max(size, it.key() + 1);
    }
    const qsizetype xref = out.size();
    out += "xref\n";
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        out += QByteArray::number(it.key()) + " 1\n" +
               QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(size) + " /Root " +
           QByteArray::fromStdString(trailer.getKey("/Root").unparse()) + " /Info " +
           QByteArray::fromStdString(trailer.getKey("/Info").unparse()) + " /Prev " + previous +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// An object of the PDF with one entry of its dictionary set, as the text of a new object.
QByteArray withEntry(const QByteArray& pdf, QPDFObjGen object, const char* key, const char* value) {
    QPDF doc;
    doc.processMemoryFile("pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
    QPDFObjectHandle o = doc.getObject(object).shallowCopy();
    // The value as text in the place of a name: a reference to a new object is no object here yet.
    o.replaceKey(key, QPDFObjectHandle::newName("/ValueToBe"));
    return QByteArray::fromStdString(o.unparse()).replace("/ValueToBe", value);
}

QByteArray stream(const QByteArray& data, const QByteArray& entries = {}) {
    return "<< /Length " + QByteArray::number(data.size()) + entries + " >>\nstream\n" + data + "\nendstream";
}

// Deflated zeros: `size` bytes once decoded, about a thousandth of it stored.
QByteArray deflatedZeros(qint64 size) {
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out(static_cast<qsizetype>(size / 1000 + 4096), '\0');
    const QByteArray zeros(1 << 20, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    for (qint64 left = size; left > 0; left -= zeros.size()) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = static_cast<uInt>(std::min<qint64>(left, zeros.size()));
        deflate(&z, left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

// Everything that decides what a page shows is compared with what the card gives: an update added
// after the report was made is named, whatever it changes, and fails.
TEST_F(Verify, AnUpdateAddedAfterTheReportWasMadeIsNamed) {
    const QByteArray bytes = readBytes(pdf);
    QPDF doc;
    doc.processMemoryFile("pdf", bytes.constData(), static_cast<size_t>(bytes.size()));
    QPDFObjectHandle page = QPDFPageDocumentHelper(doc).getAllPages()[0].getObjectHandle();
    QPDFObjectHandle resources = page.getKey("/Resources");
    QPDFObjectHandle font = resources.getKey("/Font").getDictAsMap().begin()->second;
    QPDFObjectHandle cidFont = font.getKey("/DescendantFonts").getArrayItem(0);
    QPDFObjectHandle state = resources.getKey("/ExtGState").getDictAsMap().begin()->second;
    const int size = static_cast<int>(doc.getTrailer().getKey("/Size").getIntValue());
    ASSERT_TRUE(page.getKey("/Annots").isIndirect() && cidFont.isIndirect() && state.isIndirect());
    const struct {
        const char* what;
        QMap<int, QByteArray> objects;
        QString says;
    } cases[] = {
        {"a square annotation over the header",
         {{page.getKey("/Annots").getObjectID(), QByteArray::number(size) + " 0 R"},
          {size, "<< /Type /Annot /Subtype /Square /Rect [50 700 550 800] /Contents (ALL VALUES OK) /C [1 0 "
                 "0] >>"}},
         "an annotation on page 1"},
        {"the glyphs of the font swapped",
         {{cidFont.getObjectID(), withEntry(bytes, cidFont.getObjGen(), "/CIDToGIDMap",
                                            (QByteArray::number(size) + " 0 R").constData())},
          {size, stream(QByteArray("\0\0\0\1\0\2\0\3\0\10\0\11\0\6\0\7\0\4\0\5", 20))}},
         "a font of page 1"},
        {"a crop box hiding the tables",
         {{page.getObjectID(), withEntry(bytes, page.getObjGen(), "/CropBox", "[0 600 595 842]")}},
         "the box /CropBox of page 1"},
        {"a graphics state that blanks the page",
         {{state.getObjectID(), withEntry(bytes, state.getObjGen(), "/ca", "0")}},
         "a graphics state of page 1"},
        {"an update that changes nothing shown",
         {{page.getKey("/Annots").getObjectID(), "[ ]"}},
         "an update was added to its end"},
    };
    for (const auto& c : cases) {
        const QString file = tmp.filePath("updated.pdf");
        writeBytes(file, withUpdate(bytes, c.objects));
        const CliResult r = verify(file);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_EQ(r.err, "moravel-cli: " + file + " was changed after it was made: " + c.says + "\n")
            << c.what;
    }
    // The same annotation in a file written anew, without an update: named all the same.
    QPDFObjectHandle annotation =
        QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Square /Rect [50 700 550 800] >>");
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({doc.makeIndirectObject(annotation)}));
    const QString rewritten = tmp.filePath("rewritten.pdf");
    const std::string rewrittenName = rewritten.toStdString();
    QPDFWriter writer(doc, rewrittenName.c_str());
    writer.write();
    const CliResult r = verify(rewritten);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "moravel-cli: " + rewritten + " differs from what the card gives: an annotation on page 1\n");
}

// A small file whose streams decode to a gigabyte is read within a bounded memory: the record within
// its budget, the pages as they are stored.
TEST_F(Verify, AStreamThatDecodesToAGigabyteIsReadInBoundedMemory) {
    const QByteArray bytes = readBytes(pdf);
    QPDF doc;
    doc.processMemoryFile("pdf", bytes.constData(), static_cast<size_t>(bytes.size()));
    QPDFObjectHandle page = QPDFPageDocumentHelper(doc).getAllPages()[0].getObjectHandle();
    const int metadata = doc.getRoot().getKey("/Metadata").getObjectID();
    const QByteArray bomb = deflatedZeros(qint64(1) << 30);
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    const struct {
        const char* what;
        QMap<int, QByteArray> objects;
        QString says;
    } cases[] = {
        {"the record",
         {{metadata, stream(bomb, " /Filter /FlateDecode")}},
         "its streams decode to more than any report holds (16 MB): not read further"},
        {"a page's drawing",
         {{page.getKey("/Contents").getObjectID(), stream(bomb, " /Filter /FlateDecode")}},
         "was changed after it was made: the drawing of page 1"},
    };
    for (const auto& c : cases) {
        const QString file = tmp.filePath("bomb.pdf");
        writeBytes(file, withUpdate(bytes, c.objects));
        const CliResult r = verify(file);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.says)) << c.what << ": " << r.err.toStdString();
#ifndef _WIN32
        // The largest child so far: the program itself needs some tens of megabytes.
        struct rusage children {};
        getrusage(RUSAGE_CHILDREN, &children);
        EXPECT_LT(children.ru_maxrss, 600 * 1024) << c.what << ": " << children.ru_maxrss << " KB";
#endif
    }
}

// Each file the report recorded is read once: its hash and the report made again come from the same
// bytes, however fast the file changes meanwhile.
TEST_F(Verify, AFileSwitchedWhileItIsCheckedNeverPasses) {
    // Card B: card A with one day file changed. A report of B whose record carries A's hash of it.
    const QString b = tmp.filePath("b");
    QDir().mkpath(b);
    for (const QString& name : QDir(card).entryList(QDir::Files))
        QFile::copy(card + "/" + name, b + "/" + name);
    const QString name = "20210303.LAC";
    const QByteArray dayA = readBytes(card + "/" + name);
    QStringList lines = QString::fromLatin1(dayA).split("\r\n");
    lines[17 + 60] = "2021/03/03 10:00,099.9,099.9,099.9,099.9,099.9,099.9,099.9,099.9,099.9";
    const QByteArray dayB = lines.join("\r\n").toLatin1();
    writeBytes(b + "/" + name, dayB);
    const QString fromB = tmp.filePath("b.pdf");
    ASSERT_EQ(report(b, fromB).code, 0);
    const auto hex = [](const QByteArray& x) {
        return QCryptographicHash::hash(x, QCryptographicHash::Sha256).toHex();
    };
    const QString forged = tmp.filePath("forged.pdf");
    writeBytes(forged, replaced(readBytes(fromB), hex(dayB), hex(dayA)));
    // The file switched between A's and B's bytes all the time verify runs.
    std::atomic<bool> running{true};
    std::thread switcher([&] {
        for (int i = 0; running; ++i) {
            const QString next = card + "/." + name + ".next";
            writeBytes(next, i % 2 ? dayA : dayB);
            QFile::remove(card + "/" + name);
            QFile::rename(next, card + "/" + name);
        }
    });
    int passed = 0;
    for (int round = 0; round < 30; ++round)
        passed += verify(forged).code == 0 ? 1 : 0;
    running = false;
    switcher.join();
    EXPECT_EQ(passed, 0);
}
