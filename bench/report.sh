#!/usr/bin/env bash
# Builds the benchmarks into build-bench, runs each side by side with its reference (start-up and
# memory against a bare decoder, frame time against a bare OpenGL program, mixing against
# SDL_mixer) and writes the figures, their ratios, the goals and the machine into bench/README.md.
# Run by hand, not in CI: the figures belong to the machine and to how busy it is.
#
#   bench/report.sh [--runs N]    (start-up runs per program and media set, default 10)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
if [ "${1:-}" = "--runs" ] && [ -n "${2:-}" ]; then
	runs=$2
elif [ $# -gt 0 ]; then
	echo "usage: bench/report.sh [--runs N]" >&2
	exit 2
fi

build=build-bench
report=bench/README.md
work=$(mktemp -d)
. scripts/xvfb.sh
start_xvfb 1920x1080
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT

echo "Building the benchmarks into $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHOIR_BENCH=ON -DCHOIR_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target choir media bare_decoder bench_startup bench_mixer >"$work/build.log" 2>&1 ||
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
echo "Start-up and memory (bench_startup --runs $runs)"
"$build/bin/bench_startup" --runs "$runs" --long-runs "$runs" >"$work/startup.md"
if [ "$frame_state" = built ]; then
	echo "Frame time (bench_frame)"
	"$build/bin/bench_frame" >"$work/frame.txt" 2>&1 || frame_state="failed with status $?"
fi
echo "Mixing cost (bench_mixer)"
"$build/bin/bench_mixer" >"$work/mixer.txt" 2>&1
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# A bold table cell of bench_startup's, found by its row's label.
startup_figure() { sed -n "s/^| \*\*$1\*\* | \*\*\([0-9.]*\)\*\*.*/\1/p" "$work/startup.md"; }
mix_line=$(grep 'ratio engine / SDL_mixer' "$work/mixer.txt" || true)
mix_ratio=$(sed -n 's/.*mixing \([0-9.]*\),.*/\1/p' <<<"$mix_line")
decode_ratio=$(sed -n 's/.*decoding \([0-9.]*\).*/\1/p' <<<"$mix_line")
mix_share=$(sed -n 's/^ *mix engine .*= \([0-9.]*\) % of real time.*/\1/p' "$work/mixer.txt" | head -1)
sdl_share=$(sed -n 's/^ *mix SDL_mixer .*= \([0-9.]*\) % of real time.*/\1/p' "$work/mixer.txt" | head -1)
frame_summary=""
if [ "$frame_state" = built ]; then
	# "ratio player/floor   <median>   <p99>": the median is the figure the goal speaks of.
	frame_summary=$(awk '/^ratio player\/floor/ { print $3; exit }' "$work/frame.txt")
fi
met() { awk -v value="$1" -v goal="$2" 'BEGIN { if (value == "") print "no figure"; else print (value + 0 <= goal + 0) ? "met" : "**not met**" }'; }
share() { printf '%.2f' "$1" 2>/dev/null || echo "?"; }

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

Written by \`bench/report.sh --runs $runs\` on $(date -u '+%Y-%m-%d %H:%M UTC'); run it again to regenerate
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
| start-up to the first frame, 4 s recordings, vs bare decoder | $(startup_figure 'start-up ratio choir \/ bare decoder, 4 s recordings') | at most 1.3 | $(met "$(startup_figure 'start-up ratio choir \/ bare decoder, 4 s recordings')" 1.3) |
| start-up to the first frame, 60 s recordings, vs bare decoder | $(startup_figure 'start-up ratio choir \/ bare decoder, 60 s recordings') | at most 1.3 | $(met "$(startup_figure 'start-up ratio choir \/ bare decoder, 60 s recordings')" 1.3) |
| peak memory, 4 s recordings, vs PCM + 2 x pixels | $(startup_figure 'memory ratio choir \/ reference, 4 s recordings') | none set | |
| peak memory, 60 s recordings, vs PCM + 2 x pixels | $(startup_figure 'memory ratio choir \/ reference, 60 s recordings') | none set | |
| frame time (median main-thread CPU per frame) vs bare OpenGL program | ${frame_summary:-$frame_state} | at most 1.2 | $(met "$frame_summary" 1.2) |
| mixing one 1024-frame buffer, 21 channels, vs SDL_mixer | ${mix_ratio:-?} | at most 1 (no slower) | $(met "$mix_ratio" 1) |
| mixing, share of the buffer's real time | $(share "$mix_share") % (SDL_mixer $(share "$sdl_share") %) | at most 1 % | $(met "$mix_share" 1) |
| decoding the 21 recordings vs Mix_LoadWAV | ${decode_ratio:-?} | none set | |

## Start-up and memory

\`$build/bin/bench_startup --runs $runs --long-runs $runs\`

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
