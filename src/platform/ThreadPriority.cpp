// SPDX-License-Identifier: GPL-3.0-or-later
// Scheduling priorities of the program's threads. On Linux a thread's nice value is its own
// (setpriority with the thread id); Qt's priorities other than idle do nothing here.
#include "ThreadPriority.h"

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

int CurrentThreadId()
{
    return static_cast<int>(::syscall(SYS_gettid));
}

ThreadPriority GetThreadPriority(int tid)
{
    ThreadPriority p;
    p.idle = ::sched_getscheduler(tid) == SCHED_IDLE;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0)
        p.nice = nice;
    return p;
}

bool SetCurrentThreadPriority(const ThreadPriority& priority)
{
    const int tid = CurrentThreadId();
    sched_param param{};
    param.sched_priority = 0;
    bool ok = ::sched_setscheduler(tid, priority.idle ? SCHED_IDLE : SCHED_OTHER, &param) == 0;
    ok = ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), priority.nice) == 0 && ok;
    return ok;
}
