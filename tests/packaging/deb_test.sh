#!/usr/bin/env bash
# Builds the Debian package from this build (cpack, no rebuild) and checks it: its file list is
# exactly what the install rules install under /usr, its dependencies come from the binaries,
# its binaries are stripped, and its maintainer scripts reload the udev rules.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID BUILD_TYPE
set -euo pipefail
build=$(realpath "$1") version=$3 app_id=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "ixa-usb_${version}_$arch.deb" ] || fail "package file name $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ixa-usb ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libusb-1.0-0 qt6-qpa-plugins; do
  grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep"
done
grep -q "(>= " <<<"$depends" || fail "Depends carries no versions: not computed from the binaries"

# The file list is the install tree, all of it under /usr.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$tmp/listing"
if grep -vE '^/$|^/usr(/|$)' "$tmp/listing"; then fail "files above lie outside /usr"; fi
grep -v '/$' "$tmp/listing" | sort >"$tmp/deb-files"
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
(cd "$tmp/root" && find . -type f -o -type l) | sed 's|^\.||' | sort >"$tmp/install-files"
diff -u "$tmp/install-files" "$tmp/deb-files" || fail "the package differs from the install tree"
for f in /usr/bin/ixa-usb /usr/bin/dsptool "/usr/share/applications/$app_id.desktop" \
  /usr/lib/udev/rules.d/70-ixa-usb-programmers.rules /usr/share/man/man1/dsptool.1.gz \
  /usr/share/ixa-usb/docs/manual.md /usr/share/ixa-usb/docs/screenshots/device_manager_4410.png; do
  grep -qx "$f" "$tmp/deb-files" || fail "the package lacks $f"
done

# Stripped binaries; maintainer scripts that reload the udev rules.
dpkg-deb -x "$deb" "$tmp/x"
dpkg-deb -e "$deb" "$tmp/control"
for b in ixa-usb dsptool; do
  file -b "$tmp/x/usr/bin/$b" | grep -q ", stripped" || fail "$b is not stripped"
done
for script in postinst postrm; do
  [ -x "$tmp/control/$script" ] || fail "no executable $script"
  sh -n "$tmp/control/$script" || fail "$script does not parse"
  grep -q "udevadm control --reload-rules" "$tmp/control/$script" || fail "$script does not reload udev rules"
done

# Debian's package checker finds no error (warnings are printed for the reader).
lintian --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"

echo "package $(basename "$deb") checked"
