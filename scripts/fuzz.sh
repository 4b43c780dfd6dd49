#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# each on its seed inputs for a short fixed budget; any crash, hang or sanitizer report fails.
#   FUZZ_TIME=seconds per target (default 5)   FUZZ_RUNS=most inputs per target (default 20000)
#   FUZZ_JOBS=targets at once (default: the processor count)   FUZZ_TARGETS="json_safe prefab" (default all)
#   FUZZ_ARTIFACTS=folder to keep the reproducers of failures in (default: none kept)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

time_per_target="${FUZZ_TIME:-5}"
runs="${FUZZ_RUNS:-20000}"
jobs="${FUZZ_JOBS:-$(nproc)}"
targets="${FUZZ_TARGETS:-$(ls fuzz/corpus)}"

# clang without its runtime libraries builds nothing here; say so rather than fail in the middle.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>"$probe/err"; then
    echo "fuzz: clang++ cannot link libFuzzer (the libclang-rt-dev package): $(head -1 "$probe/err")" >&2
    exit 1
fi

echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# New inputs and crash reproducers go to a temp folder; the seed folders stay as committed.
work="$(mktemp -d)"
trap 'rm -rf "$probe" "$work"' EXIT
run_one() {
    local name="$1" dir="$work/$1"
    mkdir -p "$dir/corpus"
    # From the temp folder, so anything a target writes by mistake lands there too.
    if (cd "$dir" && "$root/build/fuzz/fuzz/fuzz_$name" -seed=1 -runs="$runs" \
        -max_total_time="$time_per_target" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/" corpus "$root/fuzz/corpus/$name") \
        >"$dir/log" 2>&1; then
        local inputs speed
        inputs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$')"
        speed="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$dir/log" | grep -o '[0-9]*$')"
        echo "fuzz $name: ok, $inputs inputs, $speed a second"
    else
        echo "fuzz $name: FAILED" >&2
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$dir/log" >&2 || tail -20 "$dir/log" >&2
        for unit in "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-*; do
            [ -e "$unit" ] || continue
            echo "  reproducer ($(basename "$unit")): $(base64 -w0 <"$unit" | head -c 400)" >&2
            [ -n "${FUZZ_ARTIFACTS:-}" ] && mkdir -p "$FUZZ_ARTIFACTS" && cp "$unit" "$FUZZ_ARTIFACTS/$name-$(basename "$unit")"
        done
        return 1
    fi
}

echo "== fuzz runs (${time_per_target} s or ${runs} inputs per target, ${jobs} at once)"
failed=0
running=0
for name in $targets; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
[ "$failed" -eq 0 ] || { echo "fuzz: a target failed" >&2; exit 1; }
echo "fuzz: every target ran clean"
