#pragma once

// A one-line progress bar on standard error, drawn only when that is a terminal, so pipes and
// logs stay clean.

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace banktool
{
class Progress
{
public:
    static constexpr int width = 30;

    Progress (std::string what, long total)
        : label (std::move (what)), count (total), shown (isatty (STDERR_FILENO) != 0)
    {}

    ~Progress() { finish(); }

    // Moves the bar to `done` of the total; `item` names what is being worked on.
    void update (long done, const std::string& item = {})
    {
        if (! shown || count <= 0)
            return;
        // Redraw only when something visible changes; long renders update thousands of times.
        const int percent = (int) (100 * std::min (done, count) / count);
        if (drawn && percent == lastPercent && item == lastItem)
            return;
        lastPercent = percent;
        lastItem = item;
        const int filled = (int) (width * std::min (done, count) / count);
        std::fprintf (stderr, "\r%s [%s%s] %3d%% %-28.28s", label.c_str(), std::string ((size_t) filled, '#').c_str(),
                      std::string ((size_t) (width - filled), ' ').c_str(), percent, item.c_str());
        std::fflush (stderr);
        drawn = true;
    }

    void finish()
    {
        if (drawn)
            std::fprintf (stderr, "\n");
        drawn = false;
    }

private:
    std::string label;
    long count;
    bool shown;
    bool drawn = false;
    int lastPercent = -1;
    std::string lastItem;
};
} // namespace banktool
