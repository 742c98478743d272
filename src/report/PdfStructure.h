#pragma once

#include "common/Errors.h"

#include <QByteArray>
#include <QString>

namespace moravel::report {

// Why a PDF is not read, for the command to say in its own words; `detail` holds how it is damaged,
// in English as marked for translation in the context "PdfDamage", or the PDF library's own words.
class PdfError : public DataError {
public:
    enum class Kind {
        NotPdf,         // it does not begin as a PDF
        TooLarge,       // more than MaxPdfBytes
        StreamXref,     // its cross-reference is a stream: no report holds one
        TooMuchDecoded, // its streams decode to more than MaxPdfDecodedBytes
        Damaged,        // cut short or damaged (detail: how)
        NoLibrary,      // this build reads no PDF
    };
    explicit PdfError(Kind kind, const QString& detail = QString());
    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }

private:
    Kind m_kind;
    QString m_detail;
};

// Follows a PDF's cross-reference sections from the last one back through their trailers' /Prev,
// without decoding anything, and gives their number: 1 for a file as it was written, more for each
// update added to its end. Throws PdfError where a section is a stream or a trailer points to one
// (/XRefStm), which a PDF library would decode whole before anything could be checked, or where the
// sections cannot be followed.
int checkCrossReferences(const QByteArray& bytes);

} // namespace moravel::report
