#pragma once
// What a program the benchmark started did: its exit, wall time, peak memory and output.
#include <string>

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long maxRssKiB = 0;
    std::string output;  // what it wrote on standard output
};
