#!/usr/bin/env bash
# xsession.sh COMMAND [ARGS...]
# Runs COMMAND on an X server and an openbox window manager of its own, so that tests run
# side by side never share focus, stacking or the clipboard. The servers go when it ends.
set -u

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "xsession.sh: $tool is missing (./orna.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orna-x.XXXXXX")
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "xsession.sh: $1" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && sed 's/^/  /' "$log" >&2
  done
  exit 1
}

# -displayfd picks a free display and writes its number once clients may connect.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 500); do
  grep -q . "$work/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.01
done
display=$(tr -d '[:space:]' <"$work/display")
[ -n "$display" ] || fail "Xvfb gave no display"
export DISPLAY=":$display"

# openbox with its defaults, and none of the user's autostart.
HOME="$work" XDG_CONFIG_HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it names its check window on the root window.
for _ in $(seq 500); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || fail "openbox did not start"
  sleep 0.01
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not come up"

"$@"
