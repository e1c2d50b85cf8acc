#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for its share of the time on a copy of its
# seed corpus: the language-file reader (corpus/), the hand-over frame decoder with
# what is done with its paths (handover_corpus/) and the playlist reader
# (playlist_corpus/).
# Usage: fuzz/run.sh [seconds for all, default 60] [build folder, default temp].
# Exits non-zero on a build failure or on any finding (crash, sanitizer report, leak,
# timeout); the reproducer is kept in the build folder.
set -euo pipefail

seconds="${1:-60}"
out="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"
fuzzers=3
share=$(( seconds / fuzzers ))
[[ $share -ge 1 ]] || share=1

temp=""
if [[ -z "$out" ]]; then
    temp="$(mktemp -d)"
    out="$temp"
fi
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root")

"$cxx" "${flags[@]}" \
    "$here/language_fuzzer.cpp" \
    "$root/player/LineReader.cpp" \
    "$root/player/Utf8Decode.cpp" \
    "$root/player/LanguageFileFormat.cpp" \
    -o "$out/language_fuzzer"

# The hand-over decoder needs Qt Core (not instrumented; the program's own code is).
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core)"
"$cxx" "${flags[@]}" -fPIC \
    "$here/handover_fuzzer.cpp" \
    "$root/app/HandOverFrame.cpp" \
    "$root/platform/NativePath.cpp" \
    "$root/transfer/FolderIntake.cpp" \
    "$root/transfer/PlaylistIntake.cpp" \
    "$root/transfer/PlaylistReader.cpp" \
    "$root/platform/BoundedRead.cpp" \
    "$root/player/FileHelpers.cpp" \
    "$root/core/CountedText.cpp" \
    "${qt[@]}" \
    -o "$out/handover_fuzzer"

"$cxx" "${flags[@]}" -fPIC \
    "$here/playlist_fuzzer.cpp" \
    "$root/transfer/PlaylistReader.cpp" \
    "$root/platform/NativePath.cpp" \
    "${qt[@]}" \
    -o "$out/playlist_fuzzer"

# run <name> <corpus folder> <max input length>
run() {
    local name=$1 corpus=$2 max_len=$3 status=0
    rm -rf "$out/$name.corpus" "$out/$name.tmp"
    cp -r "$here/$corpus" "$out/$name.corpus"
    mkdir "$out/$name.tmp"
    # Its fixture folders go into the build folder, never the shared temporary folder.
    TMPDIR="$out/$name.tmp" "$out/$name" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$out/$name-" "$out/$name.corpus" || status=$?
    if [[ $status -ne 0 ]]; then
        echo "$name found a problem (exit $status); artifacts in $out" >&2
        exit "$status"
    fi
    echo "$name: no findings in ${share}s"
}
run language_fuzzer corpus 8192
run handover_fuzzer handover_corpus 8192
run playlist_fuzzer playlist_corpus 65536
[[ -n "$temp" ]] && rm -rf "$temp"
echo "fuzzers: no findings"
