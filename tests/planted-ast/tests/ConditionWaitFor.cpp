// A test that waits on a condition variable for a slice of the clock.
#include <chrono>
#include <condition_variable>
#include <mutex>

bool finishedSoon(std::mutex& lock, std::condition_variable& changed, const bool& finished)
{
    std::unique_lock held(lock);
    return changed.wait_for(held, std::chrono::milliseconds(300), [&] { return finished; });
}
