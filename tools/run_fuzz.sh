#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build (cmake -DCLIMANOVA_FUZZ=ON) for a while, from
# its committed seeds and what earlier runs found, and says how far each got. An input that
# breaks a target is kept as BUILD/fuzz-findings/TARGET-crash-...; the run fails and says how
# to reproduce it.
#   tools/run_fuzz.sh BUILD SECONDS_PER_TARGET
set -euo pipefail
build=$(cd "$1" && pwd)  # the scenario target works in a folder of its own
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"

status=0
summary=""
for target in device scenario device_files; do
    program="$build/tests/fuzz/fuzz_$target"
    [ -x "$program" ] || { echo "run_fuzz: $program is not built"; exit 1; }
    # New inputs the fuzzer finds go to the build's own corpus; the committed seeds stay.
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    log="$findings/$target.log"
    seeds=("$root/tests/fuzz/corpus/$target")
    [ -d "$root/tests/fuzz/regressions/$target" ] && seeds+=("$root/tests/fuzz/regressions/$target")
    echo "fuzzing $target for $seconds s"
    if ! "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=4096 \
            -print_final_stats=1 -artifact_prefix="$findings/$target-" \
            "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        status=1
        tail -n 40 "$log"
        echo "run_fuzz: $target failed. Reproduce with: $program FILE (the file named above);"
        echo "          copy it to tests/fuzz/regressions/$target/ once mended."
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
    extra=$(sed -n 's/^fuzz_device: //p' "$log" | tail -n1)
    summary+="  $target: ${runs:-?} runs, ${rate:-?} runs/s${extra:+, $extra}"$'\n'
done
echo "fuzzing done (AddressSanitizer and UndefinedBehaviorSanitizer):"
printf '%s' "$summary"
exit $status
