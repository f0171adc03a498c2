# Sourced: start_xvfb WIDTHxHEIGHT [OPTION...] starts a private Xvfb, with any further Xvfb options
# (such as -r, no key auto-repeat), and exports DISPLAY; it stops on exit.
start_xvfb() {
	local screen="${1:-1920x1080}"
	shift || true
	local fifo
	fifo=$(mktemp -u)
	mkfifo "$fifo"
	Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp +extension GLX "$@" 3>"$fifo" >/dev/null 2>&1 &
	XVFB_PID=$!
	local number
	read -r number <"$fifo"
	rm -f "$fifo"
	export DISPLAY=":$number"
	trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
}
