#include "archive/Packing.h"

#include <mutex>
#include <vector>
#include <zstd.h>

namespace moravel::archive {

namespace {

// Level 3, zstd's default: the raw seconds shrink about fourfold at several hundred MB a second.
constexpr int Level = 3;

// Contexts of each kind, used again from call to call: making one costs zstd allocating and clearing
// hundreds of kilobytes, more than packing or unpacking a day's record. A call takes one that is free
// (or makes one) and gives it back. (Not one per thread: a destructor run as a thread ends is not safe
// in every runtime the program is built for.) The lists are never destroyed: a thread of the window
// still unpacking as the program ends gives its context back into a list that is still there.
template <typename Context> class Contexts {
public:
    using Make = Context* (*)();
    explicit Contexts(Make make) : m_make(make) {}
    ~Contexts() = delete;
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    // One context for the caller's use, given back when it goes.
    class Lease {
    public:
        Lease(Contexts& owner, Context* context) : m_owner(owner), m_context(context) {}
        ~Lease() {
            if (m_context)
                m_owner.giveBack(m_context);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Context* get() const { return m_context; }

    private:
        Contexts& m_owner;
        Context* m_context;
    };

    Lease take() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_idle.empty()) {
                Context* c = m_idle.back();
                m_idle.pop_back();
                return Lease(*this, c);
            }
        }
        return Lease(*this, m_make());
    }

private:
    void giveBack(Context* c) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(c);
    }

    Make m_make;
    std::mutex m_mutex;
    std::vector<Context*> m_idle;
};

Contexts<ZSTD_CCtx>& compressing() {
    static auto* const contexts = new Contexts<ZSTD_CCtx>(ZSTD_createCCtx);
    return *contexts;
}

Contexts<ZSTD_DCtx>& decompressing() {
    static auto* const contexts = new Contexts<ZSTD_DCtx>(ZSTD_createDCtx);
    return *contexts;
}

} // namespace

QByteArray pack(const QByteArray& bytes) {
    QByteArray packed(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(bytes.size()))),
                      Qt::Uninitialized);
    const auto context = compressing().take();
    if (!context.get())
        return {};
    const size_t n = ZSTD_compressCCtx(context.get(), packed.data(), static_cast<size_t>(packed.size()),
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
    const auto context = decompressing().take();
    if (!context.get())
        return std::nullopt;
    const size_t n = ZSTD_decompressDCtx(context.get(), bytes.data(), static_cast<size_t>(bytes.size()),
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
