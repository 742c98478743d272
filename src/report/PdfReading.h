#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace moravel::report {

// A PDF as a check of a report reads it: the document catalog's metadata stream, its pages, and how
// many revisions it holds (a file is written as one; an update added to its end makes another).
struct PdfDocument {
    std::optional<QByteArray> metadata; // the catalog's /Metadata stream, decoded; none without one
    int pages = 0;
    int revisions = 1;
};

// The largest PDF read: a report of 31 pages is far smaller.
constexpr qsizetype MaxPdfBytes = 64 * 1024 * 1024;
// The most the streams of one PDF may decode to, all together, while it is read: a report's record
// is a few kilobytes, and its pages are compared as they are stored, never decoded.
constexpr qsizetype MaxPdfDecodedBytes = 16 * 1024 * 1024;

// Reads a PDF from its bytes, without repairing it. A file that is not a PDF, is cut short or
// damaged, holds its cross-reference as a stream (no report does), or whose streams decode to more
// than MaxPdfDecodedBytes, throws DataError with the reason.
PdfDocument readPdf(const QByteArray& bytes);

// The first thing that a PDF shows otherwise than another: a page's drawing (its content streams as
// stored), an annotation, a font and its maps, a graphics state, an image or form, the page's boxes
// or turn, any other entry of a page or of its page-tree parents, an entry of the document catalog
// (its record aside), or the number of pages. Everything reachable from each is compared as stored.
struct ShownDifference {
    enum class Part { Pages, Drawing, Annotation, Font, GraphicsState, Image, Resources, Box, Entry };
    Part part = Part::Entry;
    int page = 0; // 1-based; 0 for the document
    QString key;  // the entry, where the part is Box or Entry: "/CropBox", "/OpenAction"
};
// Nothing where `given` shows what `made` shows. Throws DataError where either cannot be read.
std::optional<ShownDifference> shownDifference(const QByteArray& given, const QByteArray& made);

} // namespace moravel::report
