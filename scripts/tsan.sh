#!/usr/bin/env bash
# Builds the unit and integration tests (CTest label "unit": every tunewell_add_test
# program) under ThreadSanitizer in build-tsan and runs them.
# Usage: bash scripts/tsan.sh [ctest options]
# CI (.ci/run) sources this file for its ThreadSanitizer stage: it calls tsan_build and
# tsan_environment, and runs the tests through its own run_tests, which also fails on a
# skipped test.

# Configures and builds build-tsan, as the AddressSanitizer tree is built in CI: a unity
# build at -O1 with line tables, linked by lld, through ccache where installed.
tsan_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-tsan -DTUNEWELL_TSAN=ON -DTUNEWELL_FLOOR_CHECK=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTUNEWELL_WERROR=ON -DTUNEWELL_BENCH=OFF \
    -DTUNEWELL_UNITY_BUILD=ON -DTUNEWELL_LINKER=lld "${launcher[@]}"
  cmake --build build-tsan -j"$(nproc)" --target tunewell_unit_tests
}

# The libraries we use are not built with ThreadSanitizer: their calls into the C library
# are not taken as accesses of ours (ignore_noninstrumented_modules), and .ci/tsan.supp
# names the few reports from inside them that remain, each with its reason. State our code
# shares with GStreamer's threads is handed over under locks of our own (docs/architecture.md,
# "Threads"), so no report of our code is left to suppress. GStreamer's plugin scanner
# forks while threads run, which ThreadSanitizer allows only when told.
tsan_environment() {
  export TSAN_OPTIONS="suppressions=$PWD/.ci/tsan.supp:ignore_noninstrumented_modules=1:die_after_fork=0:second_deadlock_stack=1:history_size=4"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  tsan_build
  tsan_environment
  ctest --test-dir build-tsan -j"$(nproc)" --output-on-failure -L unit "$@"
fi
