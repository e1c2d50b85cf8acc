#pragma once
// Batch mode of the transcode benchmark: 12 three-minute MP3s and 12 three-minute WAVs
// dropped at once on a player through the real transfer queue, with TUNEWELL_JOBS=1 and
// TUNEWELL_JOBS=2, against `xargs -P2` over gst-launch-1.0 and over oggenc.
#include "ChildRun.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

struct BatchBenchTools {
    // Runs a program and waits for it; its peak memory must be its own (the bench's
    // spawner, forked while the bench was small).
    std::function<ChildRun(const std::vector<std::string>& args)> run;
    // The plain gst-launch-1.0 chain the single-file comparison uses, at the same quality.
    std::function<std::vector<std::string>(const QString& in, const QString& out)> gstLaunch;
};

// The whole batch comparison; 'self' is this program, started again for each of our
// batches (RunBatchChild) so that each has a peak memory of its own. Prints the figures;
// non-zero when a batch could not be made or an output is missing or invalid.
int RunBatchBench(const char* self, const BatchBenchTools& tools);

// The cost of the durable "OK": a short batch run alternately with the program's flushes
// (file, then folder) and without them, and the time spent inside fsync. Prints figures.
int RunFlushCostBench(const char* self, const BatchBenchTools& tools);

// The cost of the identity records: a batch of large WAVs at one job, alternately as the
// program runs it and with every record worked out before the drop. Prints figures.
int RunHashCostBench(const char* self, const BatchBenchTools& tools);

// The child: `--batch-child [--no-flush] [--known-records] JOBS PLAYER FILE...`. Pins the player folder to E:, makes the
// application and the window, drops the files through WMDropFiles with TUNEWELL_JOBS=JOBS
// and waits until the queue is idle, a 10 ms timer ticking on the window's thread all the
// while. Prints one "batch-result" line for RunBatchBench. Must be called before any Qt
// application object exists.
int RunBatchChild(int argc, char** argv);
