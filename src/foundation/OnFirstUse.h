#pragma once

#include <memory>
#include <mutex>

// Holds a process-wide object that is made when it is first asked for, by whichever thread that is.
template <class T>
class OnFirstUse {
public:
    // `make` returns a std::unique_ptr<T>.
    template <class Make>
    T& Get(Make make)
    {
        const std::scoped_lock lock(mMutex);
        if (!mObject)
            mObject = make();
        return *mObject;
    }

    void Delete()
    {
        const std::scoped_lock lock(mMutex);
        mObject.reset();
    }

    // The holder itself is never destroyed: other threads may still use the object while the process exits.
    static OnFirstUse& Holder()
    {
        static OnFirstUse& sHolder = *new OnFirstUse;
        return sHolder;
    }

private:
    std::mutex mMutex;
    std::unique_ptr<T> mObject;
};
