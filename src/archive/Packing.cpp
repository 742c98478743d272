#include "archive/Packing.h"

#include <memory>
#include <zstd.h>

namespace moravel::archive {

namespace {

// Level 3, zstd's default: the raw seconds shrink about fourfold at several hundred MB a second.
constexpr int Level = 3;

// A context of each kind for each thread, used again from call to call: making one costs zstd
// allocating and clearing hundreds of kilobytes, more than packing or unpacking a day's record.
ZSTD_CCtx* compressing() {
    static thread_local const std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(),
                                                                                         ZSTD_freeCCtx);
    return context.get();
}

ZSTD_DCtx* decompressing() {
    static thread_local const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(),
                                                                                         ZSTD_freeDCtx);
    return context.get();
}

} // namespace

QByteArray pack(const QByteArray& bytes) {
    QByteArray packed(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(bytes.size()))),
                      Qt::Uninitialized);
    ZSTD_CCtx* context = compressing();
    if (!context)
        return {};
    const size_t n = ZSTD_compressCCtx(context, packed.data(), static_cast<size_t>(packed.size()),
                                       bytes.constData(), static_cast<size_t>(bytes.size()), Level);
    if (ZSTD_isError(n))
        return {};
    packed.truncate(static_cast<qsizetype>(n));
    return packed;
}

std::optional<QByteArray> unpack(const QByteArray& packed, qint64 size) {
    const unsigned long long recorded =
        ZSTD_getFrameContentSize(packed.constData(), static_cast<size_t>(packed.size()));
    if (size < 0 || recorded != static_cast<unsigned long long>(size))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    ZSTD_DCtx* context = decompressing();
    if (!context)
        return std::nullopt;
    const size_t n = ZSTD_decompressDCtx(context, bytes.data(), static_cast<size_t>(bytes.size()),
                                         packed.constData(), static_cast<size_t>(packed.size()));
    if (ZSTD_isError(n) || n != static_cast<size_t>(size))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> unpackUpTo(const QByteArray& packed, qint64 most) {
    const unsigned long long recorded =
        ZSTD_getFrameContentSize(packed.constData(), static_cast<size_t>(packed.size()));
    if (recorded == ZSTD_CONTENTSIZE_UNKNOWN || recorded == ZSTD_CONTENTSIZE_ERROR ||
        recorded > static_cast<unsigned long long>(most))
        return std::nullopt;
    return unpack(packed, static_cast<qint64>(recorded));
}

} // namespace moravel::archive
