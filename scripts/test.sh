#!/usr/bin/env bash
# Installs, builds and runs every test: the suite, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer. The tests start their own X servers; one more serves the rest, like
# theirs without key auto-repeat (the player's own server in scripts/run.sh keeps it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/xvfb.sh
start_xvfb 1920x1080 -r
jobs=$(nproc)

# Tests on, whatever an earlier configuration of the folder chose (the run command turns them off);
# a suite that finds no test fails.
scripts/build.sh build -DCHOIR_TESTS=ON
(cd build && ctest --no-tests=error --output-on-failure -j"$jobs")

scripts/build.sh build-sanitize -DCHOIR_SANITIZE=ON -DCHOIR_TESTS=ON
# The options reach the programs that the tests start, by inheritance. Suppressions in use are not
# listed: the tests compare the programs' standard error line by line. Half the jobs: a sanitized
# program with a window runs a few times slower (the build stretches the tests' waits for it too).
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
	UBSAN_OPTIONS=print_stacktrace=1 ctest --no-tests=error --output-on-failure -j"$(( (jobs + 1) / 2 ))")

# The fuzz targets, each for a bounded time on its seed corpus.
scripts/fuzz.sh
