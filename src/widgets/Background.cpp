#include "widgets/Background.h"

#include <QMetaObject>

namespace moravel::widgets {

namespace {

std::atomic<int> g_running{0};

} // namespace

bool Mailbox::post(std::function<void()> deliver) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    // The delivery checks again on the owner's thread: a close between the post and the delivery
    // (the owner's end has begun) drops it.
    QMetaObject::invokeMethod(
        m_owner,
        [self = shared_from_this(), deliver = std::move(deliver)] {
            bool open = false;
            {
                std::lock_guard<std::mutex> again(self->m_mutex);
                open = self->m_open;
            }
            if (open)
                deliver();
        },
        Qt::QueuedConnection);
    return true;
}

void Mailbox::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
}

Background::~Background() {
    cancel();
    m_mailbox->close();
}

void Background::cancel() {
    if (m_ticket)
        m_ticket->cancelled = true;
    m_ticket.reset();
}

int Background::running() {
    return g_running.load();
}

Background::Counted::Counted() {
    ++g_running;
}

Background::Counted::~Counted() {
    --g_running;
}

} // namespace moravel::widgets
