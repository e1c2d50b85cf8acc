#!/usr/bin/env bash
# Builds the unit and integration tests under ThreadSanitizer and runs them (CTest label
# "unit"). Not yet part of CI: a few GStreamer-facing tests still report hand-overs that
# go through GStreamer's own thread pool, which ThreadSanitizer cannot see (docs/architecture.md,
# "Threads"). Usage: bash scripts/tsan.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-tsan -DTUNEWELL_TSAN=ON -DTUNEWELL_FLOOR_CHECK=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTUNEWELL_WERROR=ON -DTUNEWELL_BENCH=OFF \
  -DTUNEWELL_UNITY_BUILD=ON -DTUNEWELL_LINKER=lld "${launcher[@]}"
cmake --build build-tsan -j"$(nproc)" --target tunewell_unit_tests
# The libraries we use are not built with ThreadSanitizer: their calls into the C library
# are not taken as accesses of ours (ignore_noninstrumented_modules), and .ci/tsan.supp
# names the few reports from inside them that remain, each with its reason. GStreamer's
# plugin scanner forks while threads run, which ThreadSanitizer allows only when told.
export TSAN_OPTIONS="suppressions=$PWD/.ci/tsan.supp:ignore_noninstrumented_modules=1:die_after_fork=0:second_deadlock_stack=1:history_size=4"
ctest --test-dir build-tsan -j"$(nproc)" --output-on-failure -L unit "$@"
