#!/usr/bin/env bash
# Configures and builds Tunewell into build/ (optimised, with debug information).
# Extra arguments go to CMake's configure step; the benchmarks are built unless one says
# otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEWELL_BENCH=ON "$@"
cmake --build build -j"$(nproc)"
