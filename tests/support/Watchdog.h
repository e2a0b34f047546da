#pragma once

// Ends the test process with a message when a scope outlives its deadline, so that a call that
// hangs fails its test at once instead of holding up the whole run until CTest's timeout.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    Watchdog (std::chrono::seconds deadline, std::string what)
        : thread ([this, deadline, what = std::move (what)] {
              std::unique_lock<std::mutex> hold (lock);
              if (! done.wait_for (hold, deadline, [this] { return finished; }))
              {
                  std::fprintf (stderr, "\nHung for %lld s: %s\n", (long long) deadline.count(), what.c_str());
                  std::fflush (stderr);
                  std::_Exit (EXIT_FAILURE);
              }
          })
    {}

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread thread; // last: it starts once the members it waits on exist
};
