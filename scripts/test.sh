#!/usr/bin/env bash
# Installs what Tunewell needs, builds it with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The library is compiled as a unity build: from scratch that takes less than half the time.
# lld links the many test programs in a fraction of the default linker's time. The
# benchmarks are no tests: they are left out here (scripts/build.sh builds them again).
bash scripts/build.sh -DTUNEWELL_WERROR=ON -DTUNEWELL_UNITY_BUILD=ON -DTUNEWELL_LINKER=lld \
  -DTUNEWELL_BENCH=OFF
ctest --test-dir build -j"$(nproc)" --output-on-failure
