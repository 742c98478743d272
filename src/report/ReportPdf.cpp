/*
 * Writes report pages into a PDF held in memory and only then onto disk, with the Provenance
 * stored as XMP metadata, and reads that metadata back into a Provenance. xmp builds the packet
 * that writeReportPdf hands to the writer, and readProvenance walks the same element names, so the
 * two must change together: an element renamed in one is passed over by the other. cardFiles
 * supplies the hashes that go into Provenance::files, and isPlainCardName screens a name as one
 * directly in the card directory.
 */
#include "report/ReportPdf.h"

#include "common/Errors.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "platform/Version.h"
#include "report/ReportPage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPdfWriter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace moravel::report {

namespace {

// The namespace URI of the program's own elements and attributes; readProvenance matches them by
// this URI, not by the "moravel" prefix, so PDFs written under another URI read back as nothing.
const QString Namespace = QStringLiteral("urn:moravel:report:1");

// Builds the XMP packet: one rdf:Description holding the Dublin Core title, the creator tool and
// the program's own elements, each list (options, listing, files, record) as an rdf:Seq of rdf:li
// items. Site and Record are left out when empty, and readProvenance then leaves them empty, so a
// round trip compares equal.
QByteArray xmp(const Provenance& p, const QString& title) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeProcessingInstruction(QStringLiteral("xpacket"),
                                 QStringLiteral("begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    w.writeStartElement(QStringLiteral("x:xmpmeta"));
    w.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    w.writeStartElement(QStringLiteral("rdf:RDF"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    w.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    w.writeNamespace(Namespace, QStringLiteral("moravel"));
    // An empty rdf:about makes the description apply to the document itself.
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeStartElement(QStringLiteral("dc:title"));
    w.writeStartElement(QStringLiteral("rdf:Alt"));
    w.writeStartElement(QStringLiteral("rdf:li"));
    w.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    w.writeCharacters(title);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("xmp:CreatorTool"), p.program);
    w.writeTextElement(QStringLiteral("moravel:Program"), p.program);
    w.writeTextElement(QStringLiteral("moravel:Selection"), p.selection);
    w.writeTextElement(QStringLiteral("moravel:TimeWindow"), p.timeWindow);
    w.writeTextElement(QStringLiteral("moravel:SettingsFile"), p.settingsFile);
    if (!p.site.isEmpty())
        w.writeTextElement(QStringLiteral("moravel:Site"), p.site);
    w.writeStartElement(QStringLiteral("moravel:Options"));
    w.writeStartElement(QStringLiteral("rdf:Seq"));
    // Each option's name and values are joined by tabs into one item, which readProvenance splits
    // on tabs again: {"--kind", "table"} becomes "--kind\ttable".
    for (const QStringList& option : p.options)
        w.writeTextElement(QStringLiteral("rdf:li"), option.join(u'\t'));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("moravel:Listing"));
    w.writeStartElement(QStringLiteral("rdf:Seq"));
    for (const QString& name : p.listing)
        w.writeTextElement(QStringLiteral("rdf:li"), name);
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("moravel:Files"));
    w.writeStartElement(QStringLiteral("rdf:Seq"));
    // Files carry their name and hash as attributes in the program's namespace, not as text;
    // readProvenance recognises an item of the Files list by its moravel:name attribute.
    for (const Provenance::File& f : p.files) {
        w.writeStartElement(QStringLiteral("rdf:li"));
        w.writeAttribute(QStringLiteral("moravel:name"), f.name);
        w.writeAttribute(QStringLiteral("moravel:sha256"), f.sha256);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    if (!p.record.isEmpty()) {
        w.writeStartElement(QStringLiteral("moravel:Record"));
        w.writeStartElement(QStringLiteral("rdf:Seq"));
        for (const QString& line : p.record)
            w.writeTextElement(QStringLiteral("rdf:li"), line);
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement(); // rdf:Description
    w.writeEndElement(); // rdf:RDF
    w.writeEndElement(); // x:xmpmeta
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    w.writeEndDocument();
    return bytes;
}

} // namespace

QString programName() {
    return QStringLiteral("Moravel ") + platform::versionText();
}

// Hashes each named card file once, in the order the names first appear: {"A.LAC", "B.LAC",
// "A.LAC"} gives two entries. The hash is the lowercase hex of SHA-256 over the bytes the card
// source returns; a name that cannot be read throws from card.bytes and no list is returned.
QList<Provenance::File> cardFiles(const data::CardSource& card, const QStringList& names) {
    QList<Provenance::File> files;
    QStringList seen;
    for (const QString& name : names) {
        if (seen.contains(name))
            continue;
        seen.append(name);
        const QByteArray bytes = card.bytes(name);
        files.append(
            {name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())});
    }
    return files;
}

void writeReportPdf(const QString& path, int pages, const std::function<void(QPainter&, int)>& compose,
                    const Provenance& provenance, const QString& kind) {
    // The inner scope destroys the painter and writer, finishing the document in the buffer,
    // before anything touches the disk, so an exception from compose or the writer leaves the
    // target as it was.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Zero margins put the page's origin at the sheet's corner, with no unit lost to a border.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // One unit of the page, one pixel of its bitmap: A4 at 144 to the inch.
        writer.setResolution(144);
        // The application name, the kind (the report's default when empty) and the selection,
        // separated by spaces; the same text becomes the XMP dc:title.
        const QString title = appName() + u' ' + (kind.isEmpty() ? QStringLiteral("測定結果報告書") : kind) +
                              u' ' + provenance.selection;
        writer.setTitle(title);
        writer.setCreator(provenance.program);
        writer.setDocumentXmpMetadata(xmp(provenance, title));
        QPainter p;
        if (!p.begin(&writer))
            throw platform::writeError(path, QStringLiteral("the PDF could not be drawn"));
        // Page 0 is the writer's first page; every later page must be opened with newPage before
        // drawing. save and restore around compose give each page the painter state it started
        // with, whatever a composer leaves behind.
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !writer.newPage())
                throw platform::writeError(path, QStringLiteral("the PDF could not be drawn"));
            p.save();
            compose(p, i);
            p.restore();
        }
        if (!p.end())
            throw platform::writeError(path, QStringLiteral("the PDF could not be drawn"));
    }
    platform::writeFileAtomically(path, bytes);
}

// Rejects the empty name, names over 255 UTF-16 code units, "." and "..", and any name holding
// '/', '\\', ':', a C0 control character or DEL: "20210301.LAC" passes, "../MORVEL.TXT" and "C:X"
// fail. Characters above DEL, C1 controls included, are allowed.
bool isPlainCardName(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// Reads the packet as a flat stream of tokens rather than a tree: within remembers which of the
// program's list elements is open, and an rdf:li inside it goes into that list. The result counts
// only if a moravel:Program element was seen and the XML parsed without error, so metadata from
// any other producer gives nullopt.
std::optional<Provenance> readProvenance(const QByteArray& metadata) {
    QXmlStreamReader r(metadata);
    Provenance p;
    bool ours = false;
    QString within; // the record's list being read: Options, Listing or Files
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        // Only the end of the open list element itself, matched by namespace and local name,
        // closes it; the ends of its rdf:Seq and rdf:li, in the rdf namespace, do not.
        if (token == QXmlStreamReader::EndElement) {
            if (r.namespaceUri() == Namespace && r.name() == within)
                within.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = r.attributes();
        // Tested before the name tests because the Files items are empty rdf:li elements whose
        // data sit in attributes; a missing sha256 attribute reads as an empty string.
        if (within == u"Files" && attributes.hasAttribute(Namespace, QStringLiteral("name"))) {
            p.files.append({attributes.value(Namespace, QStringLiteral("name")).toString(),
                            attributes.value(Namespace, QStringLiteral("sha256")).toString()});
            continue;
        }
        // These li tests do not check the namespace; readElementText consumes the item through its
        // end tag, so the item's EndElement never reaches the loop.
        if (r.name() == u"li" && within == u"Options") {
            p.options.append(r.readElementText().split(u'\t'));
            continue;
        }
        if (r.name() == u"li" && within == u"Record") {
            p.record.append(r.readElementText());
            continue;
        }
        if (r.name() == u"li" && within == u"Listing") {
            p.listing.append(r.readElementText());
            continue;
        }
        // Elements outside the program's namespace, such as rdf:Seq and dc:title, are passed over.
        if (r.namespaceUri() != Namespace)
            continue;
        const QString name = r.name().toString();
        if (name == u"Program") {
            p.program = r.readElementText();
            ours = true;
        } else if (name == u"Selection") {
            p.selection = r.readElementText();
        } else if (name == u"TimeWindow") {
            p.timeWindow = r.readElementText();
        } else if (name == u"SettingsFile") {
            p.settingsFile = r.readElementText();
        } else if (name == u"Site") {
            p.site = r.readElementText();
        } else if (name == u"Options" || name == u"Listing" || name == u"Files" || name == u"Record") {
            within = name;
        }
    }
    if (!ours || r.hasError())
        return std::nullopt;
    return p;
}

} // namespace moravel::report
