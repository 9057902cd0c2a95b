#!/bin/sh
# Runs a test program on a real X server (Xvfb) with a real window manager (openbox), for the
# tests of what only a window manager does to a window: its frame and title bar. The program is
# started by openbox once openbox has started up, and openbox ends with it.
#   run-under-window-manager.sh PROGRAM [ARGUMENTS...]
set -e
for tool in xvfb-run openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (tools/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo '#!/bin/sh'
  printf "cd '%s'\n" "$(pwd | sed "s/'/'\\\\''/g")"
  for argument in "$@"; do
    printf "'%s' " "$(printf '%s' "$argument" | sed "s/'/'\\\\''/g")"
  done
  echo
  echo "echo \$? > '$work/status'"
  echo 'openbox --exit'
} > "$work/run"
chmod +x "$work/run"
xvfb-run -a -s "-screen 0 1280x1024x24" openbox --startup "$work/run"
exit "$(cat "$work/status" 2>/dev/null || echo 1)"
