#pragma once

// While one is held, the system refuses every new thread of the process, Qt's own included, as a computer that is out
// of memory or at its process limit does. The program's ThreadStartRefusal refuses only the threads that it starts.
class SystemThreadRefusal {
public:
    SystemThreadRefusal();
    ~SystemThreadRefusal();
    SystemThreadRefusal(const SystemThreadRefusal&) = delete;
    SystemThreadRefusal& operator=(const SystemThreadRefusal&) = delete;
};

// Preloaded into a program, the same refuses its threads while the file named by this variable exists.
inline constexpr const char* kRefuseThreadsWhileVariable = "VORSK_REFUSE_THREADS_WHILE";
