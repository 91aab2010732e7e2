#!/bin/sh
# Makes the Debian package from the build tree given, unpacks it into a
# temporary root with dpkg -x and checks what a user gets; then the same for
# cmake --install into a temporary prefix.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/pkg/*.deb)
dpkg -x "$deb" "$work/root"

app=usr/lib/quendal-scheduler
for f in $app/QuendalScheduler $app/quendal-mkdb usr/share/doc/quendal-scheduler/examples/tolvane.INI \
         usr/share/applications/quendal-scheduler.desktop \
         usr/share/icons/hicolor/scalable/apps/quendal-scheduler.svg; do
    [ -f "$work/root/$f" ] || fail "$f is not in the package"
done
[ -x "$work/root/$app/QuendalScheduler" ] || fail "the program is not executable"
# The link in bin leads to the program in its folder, where the settings file is looked for.
[ -L "$work/root/usr/bin/quendal-scheduler" ] || fail "no link usr/bin/quendal-scheduler"
[ "$(readlink -f "$work/root/usr/bin/quendal-scheduler")" = "$(readlink -f "$work/root/$app/QuendalScheduler")" ] \
    || fail "usr/bin/quendal-scheduler leads to $(readlink "$work/root/usr/bin/quendal-scheduler")"
[ "$(readlink -f "$work/root/usr/bin/quendal-mkdb")" = "$(readlink -f "$work/root/$app/quendal-mkdb")" ] \
    || fail "quendal-mkdb is not on the PATH"
# The settings file the program reads is the administrator's, under /etc.
[ "$(readlink "$work/root/$app/tolvane.INI")" = /etc/quendal-scheduler/tolvane.INI ] \
    || fail "$app/tolvane.INI does not lead to /etc/quendal-scheduler/tolvane.INI"

desktop=$work/root/usr/share/applications/quendal-scheduler.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=quendal-scheduler' "$desktop" || fail "the menu entry does not start quendal-scheduler"
grep -qx 'Icon=quendal-scheduler' "$desktop" || fail "the menu entry names another icon"
head -c 200 "$work/root/usr/share/icons/hicolor/scalable/apps/quendal-scheduler.svg" | grep -q '<svg' \
    || fail "the icon is no SVG"

fields=$(dpkg-deb -f "$deb" Package Depends)
echo "$fields" | grep -q '^Package: quendal-scheduler$' || fail "package name: $fields"
for dep in libfbclient2 libqt6widgets6 firebird3.0-server-core qt6-qpa-plugins; do
    echo "$fields" | grep -q "$dep" || fail "$dep missing from Depends: $fields"
done

# The unpacked tool runs.
"$work/root/$app/quendal-mkdb" --help | grep -q 'Usage:' || fail "the packaged quendal-mkdb does not answer --help"

# Installed and removed with dpkg in a root of its own, with the shop's
# settings written: no warning, and the settings stay.
inst=$work/inst admin=$work/admin
mkdir -p "$inst" "$admin/info" "$admin/updates"
: > "$admin/status"
dpkg="dpkg --instdir=$inst --admindir=$admin --force-depends --force-not-root --force-script-chrootless"
$dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
mkdir -p "$inst/etc/quendal-scheduler"
echo '[System]' > "$inst/etc/quendal-scheduler/tolvane.INI"
out=$($dpkg -r quendal-scheduler 2>&1) || fail "dpkg -r: $out"
echo "$out" | grep -qi warning && fail "dpkg -r warns: $out"
[ -e "$inst/$app" ] && fail "dpkg -r left $app: $(ls -A "$inst/$app")"
[ -f "$inst/etc/quendal-scheduler/tolvane.INI" ] || fail "dpkg -r removed the shop's settings"

# cmake --install into a prefix of its own gives the same layout.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
for f in lib/quendal-scheduler/QuendalScheduler lib/quendal-scheduler/quendal-mkdb bin/quendal-scheduler bin/quendal-mkdb \
         share/applications/quendal-scheduler.desktop share/icons/hicolor/scalable/apps/quendal-scheduler.svg; do
    [ -e "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
echo "package and install: ok"
