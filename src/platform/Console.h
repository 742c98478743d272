#pragma once

#include <QByteArray>
#include <cstdio>

namespace moravel::platform {

// Standard output and standard error carry the program's bytes as they are, on every system: a
// summary written to a file is the same file everywhere. (Windows' C runtime would otherwise write
// every LF as CR LF, and a CSV that ends its lines with CR LF itself as CR CR LF.)
void useBinaryStandardStreams();

// What the bytes written to a standard stream are: UTF-8 text, or code page 932 (the CSV files).
enum class StreamText { Utf8, Cp932 };
// Writes bytes to standard output or standard error: to a file or a pipe as they are; to a Windows
// console as the text they hold, through the console's own call, so that Japanese reads as Japanese
// whatever the console's code page.
void writeStream(std::FILE* stream, const QByteArray& bytes, StreamText text = StreamText::Utf8);

} // namespace moravel::platform
