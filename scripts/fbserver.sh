#!/usr/bin/env bash
# Starts or stops a Firebird 3 SuperServer on 127.0.0.1:3050 for the TCP/IP
# tests, without systemd: fbserver.sh start | stop | folder
# The server runs as user firebird and serves databases it creates itself
# under $folder. SYSDBA's password is the one the program logs in with.
set -euo pipefail

run_dir=/run/firebird3.0
pid_file=$run_dir/quendal-fbguard.pid   # the server's pid, written by fbguard
guard_file=$run_dir/quendal-fbguard.guard.pid # the guard's own pid, written here
folder=/var/lib/firebird/3.0/data/quendal-tests
security=/var/lib/firebird/3.0/system/security3.fdb
password=plumtiger

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

start() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "fbserver.sh: must run as root to start the server" >&2
    return 1
  fi
  if ! listening; then
    # Set the password through the embedded engine, with a lock folder of
    # its own so that nothing root owns is left for the server.
    local lock; lock=$(mktemp -d)
    printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$password" |
      FIREBIRD_LOCK=$lock isql-fb -q -user sysdba "$security" >/dev/null
    rm -rf "$lock"
    chown firebird:firebird "$security"
    mkdir -p "$run_dir"
    chown firebird:firebird "$run_dir"
    runuser -u firebird -- env FIREBIRD_LOCK="$run_dir" /usr/sbin/fbguard -daemon -forever -pidfile "$pid_file"
    for _ in $(seq 1 100); do
      listening && [ -s "$pid_file" ] && break
      sleep 0.1
    done
    listening || { echo "fbserver.sh: the server did not start" >&2; return 1; }
    # The guard is the server's parent; its id is kept for stop.
    guard_of "$(cat "$pid_file")" > "$guard_file"
  fi
  mkdir -p "$folder"
  chown firebird:firebird "$folder"
  echo "Firebird server listening on 127.0.0.1:3050"
}

# The guard that watches server pid $1 and was started by this script, if any.
guard_of() {
  local ppid
  ppid=$(awk '{print $4}' "/proc/$1/stat" 2>/dev/null) || return 0
  is_ours "$ppid" fbguard && echo "$ppid"
  return 0
}

# Whether process $1 runs program $2 (fbguard or firebird) for this script's
# pid file: a recorded id reused by another process is left alone.
is_ours() {
  [ -n "$1" ] && [ -r "/proc/$1/cmdline" ] || return 1
  local exe
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
  [ "$(basename "$exe")" = "$2" ] || return 1
  [ "$2" = firebird ] || tr '\0' ' ' < "/proc/$1/cmdline" | grep -qF -- "-pidfile $pid_file"
}

stop() {
  # Only the processes this script started, by their recorded ids; the
  # guard first, so that it does not restart the server it watches.
  local server="" guard=""
  [ -f "$pid_file" ] && server=$(cat "$pid_file")
  [ -f "$guard_file" ] && guard=$(cat "$guard_file")
  [ -z "$guard" ] && [ -n "$server" ] && guard=$(guard_of "$server")
  if is_ours "$guard" fbguard; then
    kill -TERM "$guard" 2>/dev/null || true
  fi
  if is_ours "$server" firebird; then
    kill -TERM "$server" 2>/dev/null || true
    for _ in $(seq 1 50); do
      [ -d "/proc/$server" ] || break
      sleep 0.1
    done
  fi
  rm -f "$pid_file" "$guard_file"
  rm -rf "$folder"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  folder) echo "$folder" ;;
  *) echo "usage: fbserver.sh start|stop|folder" >&2; exit 2 ;;
esac
