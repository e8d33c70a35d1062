#!/bin/sh
# Runs one test program in folders of this run alone (ctest starts every test through it):
#
#   sh TelvarionTestRun.sh <program> [arguments...]
#
# ctest gives each test a home (HOME, the XDG folders), a runtime folder and an add-in socket.
# Two runs of one test at the same time, as two ctest runs in one build tree make, would share
# them: each would read the other's settings and data and reach the other's client through
# the socket. Here the run's own home lies inside the test's, its runtime folder inside the
# shared one and its socket beside the test's; what points into the test's home points into
# the run's. The run's folders go when the program passes; a failed run's home stays to look at.
base=$HOME
run=$(mktemp -d "$base/run.XXXXXX") || exit 1
# The programs take no runtime folder longer than 66 bytes, so that every socket's path in it
# fits in the 108 bytes of a local socket's: one deeper than that is made in /tmp instead, never
# left to the folder that all of the user's runs would share.
parent=${XDG_RUNTIME_DIR:-/tmp}
[ ${#parent} -gt 55 ] && parent=/tmp
runtime=$(mktemp -d "$parent/run.XXXXXX") || exit 1
chmod 700 "$runtime"

# The value with the test's home in front of it moved into the run's.
moved() {
  case $1 in
    "$base") printf '%s' "$run" ;;
    "$base"/*) printf '%s' "$run${1#"$base"}" ;;
    *) printf '%s' "$1" ;;
  esac
}
for variable in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME TELVARION_REGISTRY_FILE; do
  eval "value=\${$variable-}"
  [ -n "$value" ] && export "$variable=$(moved "$value")"
done
export XDG_RUNTIME_DIR="$runtime"
[ -n "${TELVARION_API_SOCKET-}" ] && export TELVARION_API_SOCKET="$TELVARION_API_SOCKET.${run##*.}"

"$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
# A trapped signal ends the wait early: the program's own end is waited for.
wait "$child"
status=$?
while kill -0 "$child" 2>/dev/null; do
  wait "$child"
  status=$?
done
rm -rf "$runtime"
[ "$status" -eq 0 ] && rm -rf "$run"
# A program a signal ended is reported as ended by it.
if [ "$status" -gt 128 ]; then
  trap - TERM INT HUP
  kill -s "$(kill -l "$status")" $$
fi
exit "$status"
