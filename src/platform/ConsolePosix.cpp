#include "platform/Console.h"

namespace moravel::platform {

// The standard streams of POSIX systems carry bytes as they are.
void useBinaryStandardStreams() {}

void writeStream(std::FILE* stream, const QByteArray& bytes, StreamText) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace moravel::platform
