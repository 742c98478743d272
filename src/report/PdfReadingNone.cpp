#include "report/PdfReading.h"

#include "report/PdfStructure.h"

namespace moravel::report {

// A build without a PDF library: the reports are written all the same, and reading one back is
// refused with a reason.
PdfDocument readPdf(const QByteArray&) {
    throw PdfError(PdfError::Kind::NoLibrary);
}

std::optional<ShownDifference> shownDifference(const QByteArray&, const QByteArray&) {
    throw PdfError(PdfError::Kind::NoLibrary);
}

} // namespace moravel::report
