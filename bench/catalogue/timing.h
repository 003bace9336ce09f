#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zelmora::bench {

// Milliseconds taken by one run of `work`.
inline double timeMs(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the measure and its baseline alternately `runs` times (after one warm-up each) and
// prints "NAME: R.RRx (median A ms vs B ms, target <= T.Tx)", and "MISSED: NAME ..." when the
// ratio is above the target. Returns whether the ratio
// met the target.
inline bool compare(const std::string &name, int runs, const std::function<double()> &measure,
                    const std::function<double()> &baseline, double target)
{
    measure();
    baseline();
    std::vector<double> measured, base;
    for (int i = 0; i < runs; ++i) {
        measured.push_back(measure());
        base.push_back(baseline());
    }
    const double m = median(measured), b = median(base);
    const double ratio = m / b;
    std::printf("%s: %.2fx (median %.1f ms vs %.1f ms, target <= %.1fx)\n", name.c_str(), ratio, m, b, target);
    if (ratio > target)
        std::printf("MISSED: %s %.2fx, target <= %.1fx\n", name.c_str(), ratio, target);
    std::fflush(stdout);
    return ratio <= target;
}

} // namespace zelmora::bench
