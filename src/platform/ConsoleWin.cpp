/*
 * On Windows, puts the C runtime's standard streams in binary mode, and sends text bound for a
 * console through WriteConsoleW as UTF-16, while a file or a pipe gets the bytes unchanged.
 */
#include "platform/Console.h"

#include "platform/TextFile.h"

#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace moravel::platform {

void useBinaryStandardStreams() {
    // Anything buffered before the switch is written out under the old mode first.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void writeStream(std::FILE* stream, const QByteArray& bytes, StreamText text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // A handle that is no console fails GetConsoleMode and takes the byte path.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
        return;
    }
    // A console shows text: UTF-16 through its own call, whatever its code page.
    std::fflush(stream);
    QString shown;
    if (text == StreamText::Cp932) {
        for (const QString& line : decodeLines(bytes))
            shown += line + QStringLiteral("\r\n");
    } else {
        shown = QString::fromUtf8(bytes);
        // In binary mode nothing adds CR, so each LF becomes CR LF here.
        shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    const auto* at = reinterpret_cast<const wchar_t*>(shown.utf16());
    qsizetype left = shown.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
        // Chunks of at most 8192 UTF-16 units; a failed or empty write ends the output rather than
        // looping.
        if (!WriteConsoleW(handle, at, chunk, &written, nullptr) || written == 0)
            return;
        at += written;
        left -= written;
    }
}

} // namespace moravel::platform
