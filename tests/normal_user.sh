#!/bin/bash
# Runs test cases as a normal user: the tests run as root, and root reads and writes every
# file whatever its mode, so the cases of a file that may not be read or written run here as
# the system's unprivileged user "nobody", with a home and temporary folder of its own. As a
# normal user already, the program runs as it is. SORAVIN_NORMAL_USER tells the test that a
# skip for root would be an error.
#
# Usage: tests/normal_user.sh TEST_PROGRAM [QTEST ARGUMENTS...]
set -euo pipefail

program=${1:?usage: normal_user.sh TEST_PROGRAM [QTEST ARGUMENTS...]}
shift
export SORAVIN_NORMAL_USER=1
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi

user=nobody
group=$(id -gn "$user")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown "$user:$group" "$home"
chmod 700 "$home"
# The test program must be reachable by that user.
if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -x "$program"; then
    echo "FAIL: $user cannot run $program (a folder on its way is closed to others)"
    exit 1
fi
status=0
setpriv --reuid="$user" --regid="$group" --clear-groups \
    env HOME="$home" TMPDIR="$home" XDG_RUNTIME_DIR="$home" XDG_CACHE_HOME="$home/.cache" \
    "$program" "$@" || status=$?
exit "$status"
