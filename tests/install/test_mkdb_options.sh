#!/bin/sh
# quendal-mkdb answers --help with its usage and refuses an unknown option;
# neither makes a file.
set -u
mkdb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$mkdb" --help 2>&1); rc=$?
[ $rc -eq 0 ] || fail "--help exits with $rc"
echo "$out" | grep -q 'Usage: .*quendal-mkdb \[options\] PATH' || fail "--help prints: $out"
echo "$out" | grep -q -- '--demo' || fail "--help does not name --demo: $out"

out=$("$mkdb" --bogus shop.gdb 2>&1); rc=$?
[ $rc -ne 0 ] || fail "an unknown option is accepted"
echo "$out" | grep -q "Unknown option 'bogus'" || fail "unknown option says: $out"

out=$("$mkdb" 2>&1); rc=$?
[ $rc -ne 0 ] || fail "no PATH is accepted"

[ -z "$(ls -A)" ] || fail "files were made: $(ls -A)"
echo "mkdb options: ok"
