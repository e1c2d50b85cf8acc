#!/usr/bin/env bash
# Installs what Tunewell needs, builds it with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DTUNEWELL_WERROR=ON
ctest --test-dir build -j"$(nproc)" --output-on-failure
