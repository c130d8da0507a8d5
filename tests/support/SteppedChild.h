#pragma once

// A child process of the test binary that works in steps and waits after each one until the test lets it take the
// next, so that the test can kill it (kill -9) at a chosen step. The two talk over a socket pair: the child writes a
// byte after each step and reads one before the next; the test's end closing lets it run to its end.
//
//   const TestSupport::ChildRoutine kMerging("merge", [](const QStringList& args) {
//       const int parent = SteppedChild::parentEnd(args);   // the last argument
//       for (...) { step(); if (!SteppedChild::reached(parent)) return 4; }
//       return 0;
//   });
//   SteppedChild merging("merge", { database });
//   TestSupport::ReapedChild child(merging.pid);
//   merging.stepTo(3);   child.kill();          // or merging.finish(child)

#include "TestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

class SteppedChild {
public:
    // Starts `routine` with `args` and, last, its end of the socket pair.
    SteppedChild(const char* routine, QStringList args)
    {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        m_ours = ends[0];
        // Our end stays ours, so that the child sees it close when we let it go.
        ::fcntl(m_ours, F_SETFD, FD_CLOEXEC);
        args << QString::number(ends[1]);
        pid = TestSupport::spawnChild(routine, args);
        ::close(ends[1]);
    }
    ~SteppedChild() { ::close(m_ours); }
    SteppedChild(const SteppedChild&) = delete;
    SteppedChild& operator=(const SteppedChild&) = delete;

    // Lets the child take its steps up to the n-th, after which it waits; false when it ended before.
    bool stepTo(int n)
    {
        char reached;
        for (; m_taken < n; ++m_taken)
            if ((m_taken > 0 && ::write(m_ours, "g", 1) != 1) || ::read(m_ours, &reached, 1) != 1)
                return false;
        return true;
    }
    // Lets the child go to its end; answers its wait status.
    int finish(TestSupport::ReapedChild& child)
    {
        ::shutdown(m_ours, SHUT_RDWR);
        return child.wait();
    }

    // In the child: its end of the socket pair, the last of its arguments.
    static int parentEnd(const QStringList& args) { return args.value(args.size() - 1).toInt(); }
    // In the child: tells the test a step is taken and waits for a word back (or the test's end closing).
    static bool reached(int parent)
    {
        const char step = 's';
        char go;
        return ::write(parent, &step, 1) == 1 && ::read(parent, &go, 1) >= 0;
    }

    // In the child: from now on a write past `bytes` of any file ends the process (SIGXFSZ, which no handler sees,
    // and no core file); 0 leaves writes alone.
    static void stopWritesPast(qint64 bytes)
    {
        if (bytes <= 0)
            return;
        const rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit { rlim_t(bytes), rlim_t(bytes) };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    int pid = -1;

private:
    int m_ours = -1;
    int m_taken = 0;
};
