#!/usr/bin/env bash
# An X server of our own (Xvfb), for the tests, the scripts and the host tool on machines
# with no screen. Its display number is drawn at random from 100 up, never a low one: a
# program the framework runs with no DISPLAY set falls back to display :0, and one of
# these servers there, ending while such a program was connected to it, would end that
# program too (the tests run many of both side by side). Two ways to use it:
#
#   source scripts/virtual-display.sh
#   start_virtual_display [XVFB OPTIONS...]
#       starts it and exports DISPLAY; stop_virtual_display stops it (call it from the
#       caller's own exit trap);
#
#   bash scripts/virtual-display.sh --until-exit PID [XVFB OPTIONS...]
#       prints the display (":N") and keeps the server until process PID has gone
#       (the host tool's snapshot and window).
#
# XVFB OPTIONS default to "-screen 0 1280x800x24"; "-dpi 192" and the like may follow.
# It waits for the server itself to say it is ready, up to BRASKO_DISPLAY_TIMEOUT seconds
# (300 by default, for a loaded machine).

VIRTUAL_DISPLAY_PID=""

# start_virtual_display [XVFB OPTIONS...]
start_virtual_display() {
    command -v Xvfb > /dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; return 1; }
    local options=("$@") attempt number
    [ ${#options[@]} -gt 0 ] || options=(-screen 0 1920x1080x24)
    for attempt in 1 2 3 4 5 6 7 8; do
        number=$((100 + RANDOM % 30000))
        if start_xvfb_on "$number" "${options[@]}"; then
            export DISPLAY=":$number"
            return 0
        fi
    done
    echo "Xvfb did not start (or was not ready within ${BRASKO_DISPLAY_TIMEOUT:-300} s)" >&2
    return 1
}

# start_xvfb_on N [OPTIONS...]: starts Xvfb on display N and waits until it is ready; fails
# when it ends first (another server has that number) or is not ready in time.
start_xvfb_on() {
    local number=$1 ready
    shift
    ready=$(mktemp)
    Xvfb ":$number" -displayfd 3 -nolisten tcp "$@" 3>"$ready" > /dev/null 2>&1 &
    VIRTUAL_DISPLAY_PID=$!

    local deadline=$((SECONDS + ${BRASKO_DISPLAY_TIMEOUT:-300}))
    while [ ! -s "$ready" ] && kill -0 "$VIRTUAL_DISPLAY_PID" 2> /dev/null && [ $SECONDS -lt $deadline ]; do
        sleep 0.05
    done

    local started
    started=$(tr -dc 0-9 < "$ready")
    rm -f "$ready"
    [ "$started" = "$number" ] && return 0
    stop_virtual_display
    return 1
}

stop_virtual_display() {
    [ -n "$VIRTUAL_DISPLAY_PID" ] || return 0
    kill "$VIRTUAL_DISPLAY_PID" 2> /dev/null || true
    wait "$VIRTUAL_DISPLAY_PID" 2> /dev/null || true
    VIRTUAL_DISPLAY_PID=""
    return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    [ "${1:-}" = --until-exit ] && [ -n "${2:-}" ] \
        || { echo "usage: scripts/virtual-display.sh --until-exit PID [XVFB OPTIONS...]" >&2; exit 2; }
    owner=$2
    shift 2
    start_virtual_display "$@" || exit 1
    echo "$DISPLAY"
    # The server lives on after this script, until its owner has gone; nothing of the
    # watcher keeps the owner's pipe open.
    (while kill -0 "$owner" 2> /dev/null && kill -0 "$VIRTUAL_DISPLAY_PID" 2> /dev/null; do sleep 0.2; done
     kill "$VIRTUAL_DISPLAY_PID" 2> /dev/null) > /dev/null 2>&1 < /dev/null &
    disown
    exit 0
fi
