#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus (the repository's corpus is left as it is). Fails on the first crash, leak or timeout;
# the input that caused it is kept in the build folder's fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-45}"
# A fixed seed makes a run repeat the same inputs in the same order, so that the test command
# passes or fails alike on every machine; FUZZ_SEED=0 lets libFuzzer pick one, for exploring.
seed="${FUZZ_SEED:-1}"
build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	-DCMAKE_CXX_COMPILER=clang++ -DCHOIR_FUZZ=ON -DCHOIR_TESTS=OFF >/dev/null
# By name: the rest of the build (the demo media among it) is not needed here.
cmake --build "$build_dir" -j"$(nproc)" --target fuzz_image fuzz_font fuzz_sound
artifacts="$PWD/$build_dir/fuzz/artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for kind in image font sound; do
	cp -r "fuzz/corpus/$kind" "$work/$kind"
	log="$work/$kind.log"
	echo "fuzz_$kind: ${seconds} s"
	# A library's allocation beyond the address space fails as it would without the sanitizer.
	# The time allowed for one input only bounds a hang: a large image that is decoded whole takes
	# several seconds with the coverage counters, and several times that on a busy machine.
	if ! ASAN_OPTIONS=allocator_may_return_null=1 LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0" "$build_dir/fuzz/fuzz_$kind" -max_total_time="$seconds" -seed="$seed" -rss_limit_mb=2048 -timeout=120 \
		-print_final_stats=1 -artifact_prefix="$artifacts/$kind-" "$work/$kind" >"$log" 2>&1; then
		status=1
		tail -n 60 "$log"
	fi
	# The last status line carries the coverage; the final statistics carry the speed.
	grep -E '^#[0-9]+' "$log" | tail -n 1 || true
	grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
done
exit "$status"
