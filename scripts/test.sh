#!/usr/bin/env bash
# Installs what Tunewell needs, builds it with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The library is compiled as a unity build: from scratch that takes less than half the time.
bash scripts/build.sh -DTUNEWELL_WERROR=ON -DTUNEWELL_UNITY_BUILD=ON
ctest --test-dir build -j"$(nproc)" --output-on-failure
