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
for f in $app/QuendalScheduler $app/quendal-mkdb \
         usr/share/applications/quendal-scheduler.desktop \
         usr/share/icons/hicolor/scalable/apps/quendal-scheduler.svg; do
    [ -f "$work/root/$f" ] || fail "$f is not in the package"
done
[ -x "$work/root/$app/QuendalScheduler" ] || fail "the program is not executable"
# The link in bin leads to the program in its folder, where the settings file is looked for.
[ -L "$work/root/usr/bin/quendal-scheduler" ] || fail "no link usr/bin/quendal-scheduler"
[ "$(readlink -f "$work/root/usr/bin/quendal-scheduler")" = "$(readlink -f "$work/root/$app/QuendalScheduler")" ] \
    || fail "usr/bin/quendal-scheduler leads to $(readlink "$work/root/usr/bin/quendal-scheduler")"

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

# cmake --install into a prefix of its own gives the same layout.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
for f in lib/quendal-scheduler/QuendalScheduler lib/quendal-scheduler/quendal-mkdb bin/quendal-scheduler \
         share/applications/quendal-scheduler.desktop share/icons/hicolor/scalable/apps/quendal-scheduler.svg; do
    [ -e "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
echo "package and install: ok"
