#!/bin/sh
# The Debian package as an ordinary user gets it on a computer where a
# Firebird server has run: Firebird's shared lock folder belongs to the
# server's group, and the user is not in it. Unpacked into a temporary root,
# quendal-mkdb (found on the PATH) makes a shop database in the user's own
# folder, and the program opens it from the shipped example settings file.
# The user runs in a mount namespace with a /tmp of its own, so that the real
# lock folder of the running server is never touched.
set -u
build=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root to add a throwaway user and to run as that user"
getent group firebird >/dev/null || skip "no firebird group (firebird3.0-server-core not installed)"
unshare --mount true 2>/dev/null || skip "mount namespaces are not allowed here"

# Outside /tmp, which the user sees replaced.
work=$(mktemp -d -p /var/tmp)
chmod 755 "$work"
user=qsched$$
program=""
cleanup() {
    [ -n "$program" ] && kill -KILL "$program" 2>/dev/null && wait "$program" 2>/dev/null
    userdel "$user" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
dpkg -x "$(ls "$work"/pkg/*.deb)" "$work/root"

home=$work/home
useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin --user-group "$user" \
    || fail "useradd $user"
id -nG "$user" | grep -qw firebird && fail "$user is in the firebird group"
mkdir -m 700 "$home"
chown "$user:$user" "$home"

# The user's /tmp, with the lock folder as a running server leaves it.
mkdir -m 1777 "$work/tmp"
mkdir -m 770 "$work/tmp/firebird"
chown firebird:firebird "$work/tmp/firebird"
cat > "$work/as-user.sh" <<'SCRIPT'
mount --bind "$QTMP" /tmp || exit 97
exec setpriv --reuid="$QUSER" --regid="$QUSER" --init-groups \
    env -i HOME="$QHOME" PATH="$QPATH" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"
SCRIPT
export QTMP="$work/tmp" QUSER="$user" QHOME="$home" QPATH="$work/root/usr/bin:/usr/bin:/bin"
as_user="unshare --mount sh $work/as-user.sh"

db=$home/shop.gdb
out=$($as_user quendal-mkdb "$db" --demo 2>&1) || fail "quendal-mkdb as $user: $out"
[ -s "$db" ] || fail "quendal-mkdb made no file: $out"

# Sent to the server's lock folder on purpose, the tool says what to do.
out=$($as_user env FIREBIRD_LOCK=/tmp/firebird quendal-mkdb "$home/other.gdb" 2>&1) \
    && fail "quendal-mkdb made a database through a closed lock folder"
echo "$out" | grep -qF "lock folder /tmp/firebird is closed to user $user" \
    && echo "$out" | grep -qF "adduser $user firebird" || fail "a closed lock folder is said as: $out"

# Where Firebird runs in a shared server mode the lock folder is what keeps
# two processes from writing one file at once: no folder of one's own then.
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fbroot" ] || fbroot=$(dirname "$(find /usr/lib -name firebird.conf -path '*firebird/3.0*' | head -1)")
mkdir "$work/fbroot"
for entry in UDF intl lib plugins firebird.msg plugins.conf databases.conf; do
    [ -e "$fbroot/$entry" ] && ln -s "$fbroot/$entry" "$work/fbroot/$entry"
done
{ cat "$fbroot/firebird.conf"; echo "ServerMode = Classic"; } > "$work/fbroot/firebird.conf"
out=$($as_user env FIREBIRD="$work/fbroot" quendal-mkdb "$home/classic.gdb" 2>&1) \
    && fail "quendal-mkdb used a lock folder of its own with ServerMode = Classic"
echo "$out" | grep -qF "lock folder /tmp/firebird is closed to user $user" || fail "with ServerMode = Classic: $out"

example=$work/root/usr/share/doc/quendal-scheduler/examples/tolvane.INI
[ -f "$example" ] || fail "no example settings file in the package"
# In place of the link to /etc, which is this computer's.
rm -f "$work/root/usr/lib/quendal-scheduler/tolvane.INI"
sed "s|^DatabasePath=.*|DatabasePath=$db|" "$example" > "$work/root/usr/lib/quendal-scheduler/tolvane.INI"

# The program is connected once its own process holds the database file; a
# failed connection waits in a message box instead. Each step execs the next,
# so that $! is the program itself.
$as_user quendal-scheduler >"$work/program.log" 2>&1 &
program=$!
opened=no
for _ in $(seq 1 300); do
    if ls -l "/proc/$program/fd" 2>/dev/null | grep -qF -- "-> $db"; then opened=yes; break; fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
[ $opened = yes ] || { cat "$work/program.log"; fail "the program did not open $db as $user"; }
echo "package as an ordinary user: ok"
