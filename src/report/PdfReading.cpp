#include "report/PdfReading.h"

#include "common/Errors.h"
#include "report/PdfStructure.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <stdexcept>
#include <vector>

namespace moravel::report {

namespace {

// What the streams of one document decode to, all together, is held to a budget.
class Collect : public Pipeline {
public:
    explicit Collect(qsizetype& budget) : Pipeline("collect", nullptr), m_budget(budget) {}
    void write(unsigned char const* data, size_t len) override {
        if (static_cast<qsizetype>(len) > m_budget) {
            exceeded = true;
            throw PdfError(PdfError::Kind::TooMuchDecoded);
        }
        m_budget -= static_cast<qsizetype>(len);
        bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
    }
    void finish() override {}
    QByteArray bytes;
    bool exceeded = false; // the library may catch what write throws

private:
    qsizetype& m_budget;
};

// Parses bytes whose cross-reference tables have been checked: qpdf then decodes nothing by itself.
void open(QPDF& pdf, const QByteArray& bytes, const char* name) {
    pdf.setSuppressWarnings(true);
    // A damaged file is reported, never mended: a repaired file is not the file that was made.
    pdf.setAttemptRecovery(false);
    pdf.processMemoryFile(name, bytes.constData(), static_cast<size_t>(bytes.size()));
}

template <class Work> auto guarded(Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(PdfError::Kind::Damaged, QString::fromUtf8(e.what()));
    }
}

// Compares what two objects hold, as stored: containers entry by entry, streams by their
// dictionaries and their bytes as stored (never decoded), indirect objects once per pair.
class Comparer {
public:
    bool same(QPDFObjectHandle a, QPDFObjectHandle b) {
        if (a.isIndirect() && b.isIndirect()) {
            const auto pair = std::make_pair(a.getObjGen(), b.getObjGen());
            if (!m_seen.insert(pair).second)
                return true; // met before: compared there, or being compared up the way
        }
        if (a.getTypeCode() != b.getTypeCode())
            return false;
        if (a.isStream()) {
            if (!sameDictionary(a.getDict(), b.getDict()))
                return false;
            const std::shared_ptr<Buffer> x = a.getRawStreamData(), y = b.getRawStreamData();
            return x->getSize() == y->getSize() &&
                   std::equal(x->getBuffer(), x->getBuffer() + x->getSize(), y->getBuffer());
        }
        if (a.isDictionary())
            return sameDictionary(a, b);
        if (a.isArray()) {
            const int n = a.getArrayNItems();
            if (n != b.getArrayNItems())
                return false;
            for (int i = 0; i < n; ++i)
                if (!same(a.getArrayItem(i), b.getArrayItem(i)))
                    return false;
            return true;
        }
        return a.unparseResolved() == b.unparseResolved();
    }

    // The first key of two dictionaries whose values differ (or that one of them lacks); the keys in
    // `skip` aside.
    std::optional<std::string> firstDifferentKey(QPDFObjectHandle a, QPDFObjectHandle b,
                                                 const std::set<std::string>& skip = {}) {
        std::set<std::string> keys = a.getKeys();
        for (const std::string& k : b.getKeys())
            keys.insert(k);
        for (const std::string& k : keys) {
            if (skip.count(k))
                continue;
            if (a.hasKey(k) != b.hasKey(k) || !same(a.getKey(k), b.getKey(k)))
                return k;
        }
        return std::nullopt;
    }

private:
    bool sameDictionary(QPDFObjectHandle a, QPDFObjectHandle b) {
        if (a.getKeys() != b.getKeys())
            return false;
        for (const std::string& k : a.getKeys())
            if (!same(a.getKey(k), b.getKey(k)))
                return false;
        return true;
    }

    std::set<std::pair<QPDFObjGen, QPDFObjGen>> m_seen;
};

ShownDifference onPage(int page, const std::string& key, QPDFObjectHandle a, QPDFObjectHandle b) {
    ShownDifference d;
    d.page = page;
    d.key = QString::fromStdString(key);
    if (key == "/Contents")
        d.part = ShownDifference::Part::Drawing;
    else if (key == "/Annots")
        d.part = ShownDifference::Part::Annotation;
    else if (key == "/MediaBox" || key == "/CropBox" || key == "/BleedBox" || key == "/TrimBox" ||
             key == "/ArtBox" || key == "/Rotate" || key == "/UserUnit")
        d.part = ShownDifference::Part::Box;
    else if (key == "/Resources") {
        d.part = ShownDifference::Part::Resources;
        QPDFObjectHandle x = a.getKey(key), y = b.getKey(key);
        // Compared afresh: what the first comparison met counts as seen there.
        Comparer fresh;
        if (x.isDictionary() && y.isDictionary())
            if (const auto sub = fresh.firstDifferentKey(x, y)) {
                if (*sub == "/Font")
                    d.part = ShownDifference::Part::Font;
                else if (*sub == "/ExtGState")
                    d.part = ShownDifference::Part::GraphicsState;
                else if (*sub == "/XObject")
                    d.part = ShownDifference::Part::Image;
            }
    } else
        d.part = ShownDifference::Part::Entry;
    return d;
}

} // namespace

PdfDocument readPdf(const QByteArray& bytes) {
    if (!bytes.startsWith("%PDF-"))
        throw PdfError(PdfError::Kind::NotPdf);
    if (bytes.size() > MaxPdfBytes)
        throw PdfError(PdfError::Kind::TooLarge);
    PdfDocument doc;
    doc.revisions = checkCrossReferences(bytes);
    guarded([&] {
        QPDF pdf;
        open(pdf, bytes, "report");
        qsizetype budget = MaxPdfDecodedBytes;
        QPDFObjectHandle metadata = pdf.getRoot().getKey("/Metadata");
        if (metadata.isStream()) {
            Collect collect(budget);
            const bool piped = metadata.pipeStreamData(&collect, 0, qpdf_dl_generalized);
            if (collect.exceeded)
                throw PdfError(PdfError::Kind::TooMuchDecoded);
            if (!piped)
                throw PdfError(PdfError::Kind::Damaged, QString::fromLatin1(QT_TRANSLATE_NOOP(
                                                            "PdfDamage", "its metadata cannot be decoded")));
            doc.metadata = collect.bytes;
        }
        doc.pages = static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
        if (pdf.anyWarnings())
            throw PdfError(PdfError::Kind::Damaged,
                           QString::fromLatin1(QT_TRANSLATE_NOOP("PdfDamage", "it is damaged")));
    });
    return doc;
}

std::optional<ShownDifference> shownDifference(const QByteArray& given, const QByteArray& made) {
    checkCrossReferences(given);
    checkCrossReferences(made);
    return guarded([&]() -> std::optional<ShownDifference> {
        QPDF a, b;
        open(a, given, "given");
        open(b, made, "made");
        Comparer c;
        // The catalog: everything but the pages (compared below) and the record of what the report
        // was made from (checked against the card).
        QPDFObjectHandle rootA = a.getRoot(), rootB = b.getRoot();
        if (const auto key = c.firstDifferentKey(rootA, rootB, {"/Pages", "/Metadata"}))
            return ShownDifference{ShownDifference::Part::Entry, 0, QString::fromStdString(*key)};
        std::vector<QPDFPageObjectHelper> pagesA = QPDFPageDocumentHelper(a).getAllPages();
        std::vector<QPDFPageObjectHelper> pagesB = QPDFPageDocumentHelper(b).getAllPages();
        if (pagesA.size() != pagesB.size())
            return ShownDifference{ShownDifference::Part::Pages, 0, QString()};
        for (size_t i = 0; i < pagesA.size(); ++i) {
            QPDFObjectHandle pa = pagesA[i].getObjectHandle(), pb = pagesB[i].getObjectHandle();
            const int page = static_cast<int>(i) + 1;
            // The drawing first: it is what a changed card changes.
            if (!c.same(pa.getKey("/Contents"), pb.getKey("/Contents")))
                return onPage(page, "/Contents", pa, pb);
            // The page and every node above it in the page tree, whose entries a page inherits.
            for (int depth = 0; depth < 64; ++depth) {
                if (const auto key = c.firstDifferentKey(pa, pb, {"/Parent", "/Kids", "/Count"}))
                    return onPage(page, *key, pa, pb);
                const bool upA = pa.hasKey("/Parent"), upB = pb.hasKey("/Parent");
                if (upA != upB)
                    return ShownDifference{ShownDifference::Part::Entry, page, QStringLiteral("/Parent")};
                if (!upA)
                    break;
                pa = pa.getKey("/Parent");
                pb = pb.getKey("/Parent");
            }
        }
        return std::nullopt;
    });
}

} // namespace moravel::report
