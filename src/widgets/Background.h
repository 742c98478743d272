#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace moravel::widgets {

// Where work done beside the user-interface thread hands its results: to one owner, on the owner's
// thread, for as long as the owner is there. The owner closes it (its destructor does) under the
// same lock that a post takes, so nothing is ever posted to an object that is going away.
class Mailbox : public std::enable_shared_from_this<Mailbox> {
public:
    explicit Mailbox(QObject* owner) : m_owner(owner) {}
    // From any thread. deliver() runs on the owner's thread unless the mailbox is closed first.
    // Returns whether it was posted.
    bool post(std::function<void()> deliver);
    void close();

private:
    std::mutex m_mutex;
    QObject* m_owner;
    bool m_open = true; // read and written under m_mutex; deliveries check it on the owner's thread
};

// One task at a time beside the user-interface thread, for one owner. run() starts task() on a
// thread of its own (detached: a stalled card never holds up the program's end) and hands its
// result to deliver() on the owner's thread, unless a later run(), cancel() or the owner's end came
// first.
class Background {
public:
    explicit Background(QObject* owner) : m_mailbox(std::make_shared<Mailbox>(owner)) {}
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // task() says its own failures in its result; it throws nothing.
    template <typename Result> void run(std::function<Result()> task, std::function<void(Result&)> deliver) {
        cancel();
        auto ticket = std::make_shared<Ticket>();
        m_ticket = ticket;
        // Counted until both the task and its delivery (run or dropped) are gone.
        auto counted = std::make_shared<Counted>();
        std::thread([mailbox = m_mailbox, ticket, counted, task = std::move(task),
                     deliver = std::move(deliver)] {
            auto result = std::make_shared<Result>(task());
            mailbox->post([ticket, counted, result, deliver] {
                if (ticket->cancelled)
                    return;
                ticket->cancelled = true; // delivered: busy() is false from here on
                deliver(*result);
            });
        }).detach();
    }

    // The task's result, if any comes, is dropped.
    void cancel();
    // Whether a task runs whose result is still wanted.
    bool busy() const { return m_ticket && !m_ticket->cancelled; }

    // Tasks of the whole program whose results are not yet delivered or dropped: what a picture of
    // the windows waits for.
    static int running();

private:
    struct Ticket {
        bool cancelled = false; // read and written on the owner's thread only
    };
    struct Counted {
        Counted();
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };

    std::shared_ptr<Mailbox> m_mailbox;
    std::shared_ptr<Ticket> m_ticket;
};

} // namespace moravel::widgets
