#!/bin/sh
# With no server named and none running on this computer, a shop database is
# made and opened through the embedded engine. The client is given settings
# of its own whose server port nobody listens on, so that the shared test
# server does not answer in its place.
set -u
mkdb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$root" ] || root=$(dirname "$(find /usr/lib -name firebird.conf -path '*firebird/3.0*' | head -1)")
mkdir -p "$work/root" "$work/lock"
for entry in UDF intl lib plugins firebird.msg plugins.conf; do
  [ -e "$root/$entry" ] && ln -s "$root/$entry" "$work/root/$entry"
done
port=0
for p in 43917 44023 45131 46259 47363; do
  if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then port=$p; break; fi
done
[ $port -ne 0 ] || fail "no free port"
grep -v '^RemoteServicePort' "$root/firebird.conf" > "$work/root/firebird.conf"
echo "RemoteServicePort = $port" >> "$work/root/firebird.conf"

out=$(FIREBIRD="$work/root" FIREBIRD_LOCK="$work/lock" "$mkdb" "$work/shop.fdb" --demo 2>&1); rc=$?
[ $rc -eq 0 ] || fail "mkdb without a local server exits with $rc: $out"
[ -s "$work/shop.fdb" ] || fail "no database file was made"
echo "no local server: ok"
