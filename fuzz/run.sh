#!/usr/bin/env bash
# Builds the language-file fuzzer with clang and runs it for a bounded time on a copy of
# the seed corpus. Usage: fuzz/run.sh [seconds, default 60] [build folder, default temp].
# Exits non-zero on a build failure or on any finding (crash, sanitizer report, leak,
# timeout); the reproducer is kept in the build folder.
set -euo pipefail

seconds="${1:-60}"
out="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"

temp=""
if [[ -z "$out" ]]; then
    temp="$(mktemp -d)"
    out="$temp"
fi
mkdir -p "$out"

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" \
    "$here/language_fuzzer.cpp" \
    "$root/player/LineReader.cpp" \
    "$root/player/Utf8Decode.cpp" \
    "$root/player/LanguageFileFormat.cpp" \
    -o "$out/language_fuzzer"

rm -rf "$out/corpus"
cp -r "$here/corpus" "$out/corpus"

status=0
"$out/language_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" || status=$?

if [[ $status -ne 0 ]]; then
    echo "language fuzzer found a problem (exit $status); artifacts in $out" >&2
    exit "$status"
fi
[[ -n "$temp" ]] && rm -rf "$temp"
echo "language fuzzer: no findings in ${seconds}s"
