#!/usr/bin/env bash
# Replays every input a fuzz target saved and groups them by what went wrong: the sanitizer's
# summary line, the exception that escaped or the target's own failed check, with numbers and
# addresses blanked out, so that a run's many copies of one fault show as one line. Prints the
# count, the shortest input and the fault for each.
#   fuzz/triage.sh build/fuzz/fuzz/snapline_fuzz_<target> build/fuzz/fuzz/crashes/<target>
set -uo pipefail
target="$1"
dir="$2"
declare -A count shortest
for input in "$dir"/crash-* "$dir"/timeout-* "$dir"/leak-* "$dir"/oom-* "$dir"/slow-unit-*; do
    [ -f "$input" ] || continue
    out="$("$target" -runs=1 -timeout=10 "$input" 2>&1)"
    fault="$(grep -m1 -E "what\(\):|SUMMARY:|check failed:|ERROR: libFuzzer" <<<"$out" |
        sed -E "s/0x[0-9a-fA-F]+/ADDR/g; s/'[^']*'/'...'/g; s/[0-9]+/N/g")"
    [ -n "$fault" ] || fault="(replays clean: the fault needs the state of a longer run)"
    count["$fault"]=$((${count["$fault"]:-0} + 1))
    size=$(stat -c %s "$input")
    prev="${shortest["$fault"]:-}"
    if [ -z "$prev" ] || [ "$size" -lt "$(stat -c %s "$prev")" ]; then shortest["$fault"]="$input"; fi
done
for fault in "${!count[@]}"; do
    printf '%4d  %s\n      %s\n' "${count[$fault]}" "${shortest[$fault]}" "$fault"
done
