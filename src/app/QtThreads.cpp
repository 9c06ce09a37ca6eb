#include "app/QtThreads.h"

#include "foundation/ThreadStart.h"

#include <QAccessible>
#include <QSemaphore>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>

namespace {

// The name that Qt gives the threads of its pool.
constexpr const char* kPoolThreadName = "Thread (pooled)";
constexpr std::chrono::milliseconds kPatience(3000);

// Each task holds its thread until all have begun, so that every one of them gets a thread of its own.
void FillPool(QThreadPool& pool)
{
    struct Gate {
        QSemaphore begun;
        QSemaphore open;
    };
    const auto gate = std::make_shared<Gate>();
    const int count = pool.maxThreadCount();
    for (int task = 0; task < count; ++task)
        pool.start([gate] {
            gate->begun.release();
            gate->open.acquire();
        });
    const bool allBegun = gate->begun.tryAcquire(count, static_cast<int>(kPatience.count()));
    gate->open.release(count);
    if (!allBegun)
        throw ThreadStartError(kPoolThreadName, std::system_error(EAGAIN, std::generic_category()));
}

} // namespace

void StartQtThreads()
{
    AwaitRoomForThread(kPoolThreadName, kPatience);
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    FillPool(pool);
    QAccessible::isActive();
}
