// Work beside the user-interface thread: its result reaches the owner on the owner's thread, and only
// while it is still wanted and the owner is still there.
#include "widgets/Background.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace {

using moravel::widgets::Background;

struct Owner : QObject {
    Background work{this};
    QList<int> delivered;
    QList<bool> onOwnersThread;

    void start(std::shared_future<void> gate, int value) {
        work.run<int>(
            [gate, value] {
                gate.wait();
                return value;
            },
            [this](int& result) {
                delivered.append(result);
                onOwnersThread.append(QThread::currentThread() == thread());
            });
    }
};

// Events are handled until only `left` tasks remain whose results are not delivered or dropped.
bool settled(int left = 0) {
    QDeadlineTimer deadline(30000);
    while (Background::running() > left && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    QCoreApplication::processEvents();
    return Background::running() == left;
}

} // namespace

TEST(Background, AResultReachesItsOwnerOnlyWhileItIsWanted) {
    std::promise<void> open;
    const std::shared_future<void> gate = open.get_future().share();

    // Delivered once, on the owner's thread.
    {
        Owner owner;
        owner.start(gate, 1);
        EXPECT_TRUE(owner.work.busy());
        open.set_value();
        ASSERT_TRUE(settled());
        EXPECT_EQ(owner.delivered, QList<int>{1});
        EXPECT_EQ(owner.onOwnersThread, QList<bool>{true});
        EXPECT_FALSE(owner.work.busy());
    }

    // A later task supersedes an earlier one, whichever ends first; a cancelled one is dropped.
    {
        std::promise<void> second;
        Owner owner;
        owner.start(second.get_future().share(), 2);
        owner.start(gate, 3);
        ASSERT_TRUE(settled(1));
        EXPECT_EQ(owner.delivered, QList<int>{3});
        second.set_value();
        ASSERT_TRUE(settled());
        EXPECT_EQ(owner.delivered, QList<int>{3});

        std::promise<void> third;
        owner.start(third.get_future().share(), 4);
        owner.work.cancel();
        EXPECT_FALSE(owner.work.busy());
        third.set_value();
        ASSERT_TRUE(settled());
        EXPECT_EQ(owner.delivered, QList<int>{3});
    }

    // An owner gone before its task ends: the result goes nowhere (a sanitizer build sees any use of
    // the owner), and the end of the task is counted.
    {
        std::promise<void> late;
        auto owner = std::make_unique<Owner>();
        owner->start(late.get_future().share(), 5);
        owner.reset();
        late.set_value();
        ASSERT_TRUE(settled());
    }
}
