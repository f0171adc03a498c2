#!/usr/bin/env bash
# Builds the benchmarks into build-bench, runs each side by side with its reference (start-up and
# memory against a floor program and a bare decoder, with the split of the start-up into phases;
# frame time against a bare OpenGL program; mixing against SDL_mixer) and writes the figures,
# their ratios, the goals and the machine into bench/README.md.
# Run by hand, not in CI: the figures belong to the machine and to how busy it is.
#
#   bench/report.sh [--runs N] [--before PROGRAM]
#
# --runs: start-up runs per program and media set (default 10); --before: another build of the
# player, such as the commit before a change, measured in the same turns.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
before=""
while [ $# -gt 0 ]; do
	case "$1" in
	--runs) runs=${2:?}; shift 2 ;;
	--before) before=$(realpath "${2:?}"); shift 2 ;;
	*) echo "usage: bench/report.sh [--runs N] [--before PROGRAM]" >&2; exit 2 ;;
	esac
done
startup_options="--runs $runs --long-runs $runs --phases 5${before:+ --before $before}"

build=build-bench
report=bench/README.md
work=$(mktemp -d)
. scripts/xvfb.sh
start_xvfb 1920x1080
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

echo "Building the benchmarks into $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHOIR_BENCH=ON -DCHOIR_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target choir media bare_decoder floor_player startup_phases bench_startup bench_mixer >"$work/build.log" 2>&1 ||
	{ cat "$work/build.log" >&2; exit 1; }
frame_state="not built: bench/bench_frame.cpp is missing"
if [ -f bench/bench_frame.cpp ]; then
	if cmake --build "$build" -j"$(nproc)" --target bench_frame >"$work/frame-build.log" 2>&1; then
		frame_state=built
	else
		frame_state="not built: bench_frame failed to build (see cmake --build $build --target bench_frame)"
	fi
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Start-up and memory (bench_startup $startup_options)"
# shellcheck disable=SC2086 # the options are words
"$build/bin/bench_startup" $startup_options >"$work/startup.md"
if [ "$frame_state" = built ]; then
	echo "Frame time (bench_frame)"
	"$build/bin/bench_frame" >"$work/frame.txt" 2>&1 || frame_state="failed with status $?"
fi
echo "Mixing cost (bench_mixer)"
"$build/bin/bench_mixer" >"$work/mixer.txt" 2>&1
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# A bold table cell of bench_startup's, found by its row's label.
startup_figure() { sed -n "s/^| \*\*$1\*\* | \*\*\([-0-9.]*\)\*\*.*/\1/p" "$work/startup.md"; }
mix_line=$(grep 'ratio engine / SDL_mixer' "$work/mixer.txt" || true)
mix_ratio=$(sed -n 's/.*mixing \([0-9.]*\),.*/\1/p' <<<"$mix_line")
decode_ratio=$(sed -n 's/.*decoding \([0-9.]*\).*/\1/p' <<<"$mix_line")
mix_share=$(sed -n 's/^ *mix engine .*= \([0-9.]*\) % of real time.*/\1/p' "$work/mixer.txt" | head -1)
sdl_share=$(sed -n 's/^ *mix SDL_mixer .*= \([0-9.]*\) % of real time.*/\1/p' "$work/mixer.txt" | head -1)
frame_summary=""
if [ "$frame_state" = built ]; then
	# "ratio player / floor   <median>   <p99>": the median is the figure the goal speaks of.
	frame_summary=$(awk '/^ratio player \/ floor / { print $5; exit }' "$work/frame.txt")
fi
met() { awk -v value="$1" -v goal="$2" 'BEGIN { if (value == "") print "no figure"; else print (value + 0 <= goal + 0) ? "met" : "**not met**" }'; }
share() { printf '%.2f' "$1" 2>/dev/null || echo "?"; }

# The start-up summary rows of both media sets, from bench_startup's bold rows.
startup_rows() {
	local recordings
	for recordings in "4 s recordings" "60 s recordings"; do
		local floor before bare extra memory
		floor=$(startup_figure "start-up ratio choir \/ floor, $recordings")
		before=$(startup_figure "start-up ratio choir \/ before, $recordings")
		bare=$(startup_figure "start-up ratio choir \/ bare decoder, $recordings")
		extra=$(startup_figure "peak memory choir minus floor in MiB, $recordings")
		memory=$(startup_figure "memory ratio choir \/ reference, $recordings")
		echo "| start-up to the first frame, $recordings, vs floor | ${floor:-?} | at most 1.1 | $(met "$floor" 1.1) |"
		if [ -n "$before" ]; then
			echo "| start-up to the first frame, $recordings, vs before | $before | at most 0.75 (25 % below) | $(met "$before" 0.75) |"
		fi
		echo "| start-up to the first frame, $recordings, vs bare decoder | ${bare:-?} | none set | |"
		echo "| peak memory, $recordings, choir minus floor (MiB) | ${extra:-?} | at most 32 | $(met "$extra" 32) |"
		echo "| peak memory, $recordings, vs PCM + 2 x pixels | ${memory:-?} | none set | |"
	done
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
mesa=$(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null || echo unknown)
if command -v glxinfo >/dev/null; then
	renderer=$(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p; s/^ *OpenGL version string: /OpenGL /p' | paste -sd ';' -)
else
	renderer="glxinfo not installed (mesa-utils); Mesa's software renderer llvmpipe under Xvfb"
fi

{
	cat <<EOF
# Performance report

Written by \`bench/report.sh --runs $runs${before:+ --before $before}\` on $(date -u '+%Y-%m-%d %H:%M UTC'); run it again to regenerate
this file rather than editing it. Every figure is measured side by side with its reference in the
same run, so that the ratios hold on a busy machine even when the absolute times do not.

## Machine

| | |
|---|---|
| CPU | $cpu, $(nproc) processors |
| memory | $memory |
| system | Debian $(cat /etc/debian_version), Linux $(uname -r) |
| graphics | Mesa $mesa; $renderer |
| load average (1, 5, 15 min) | $load_before at the start, $load_after at the end |

## Summary

| measure | ratio (ours / reference) | goal | |
|---|---:|---|---|
$(startup_rows)
| frame time (median main-thread CPU per frame) vs bare OpenGL program | ${frame_summary:-$frame_state} | at most 1.2 | $(met "$frame_summary" 1.2) |
| mixing one 1024-frame buffer, 21 channels, vs SDL_mixer | ${mix_ratio:-?} | at most 1 (no slower) | $(met "$mix_ratio" 1) |
| mixing, share of the buffer's real time | $(share "$mix_share") % (SDL_mixer $(share "$sdl_share") %) | at most 1 % | $(met "$mix_share" 1) |
| decoding the 21 recordings vs Mix_LoadWAV | ${decode_ratio:-?} | none set | |

## Start-up and memory

\`$build/bin/bench_startup $startup_options\`

EOF
	cat "$work/startup.md"
	cat <<EOF

## Frame time

EOF
	if [ "$frame_state" != built ]; then
		echo "bench_frame $frame_state."
	fi
	if [ -f "$work/frame.txt" ]; then
		printf '\n`%s/bin/bench_frame`\n\n```\n' "$build"
		cat "$work/frame.txt"
		printf '```\n'
	fi
	cat <<EOF

## Mixing cost

\`$build/bin/bench_mixer\`

\`\`\`
EOF
	cat "$work/mixer.txt"
	echo '```'
} >"$report"
echo "Wrote $report"
