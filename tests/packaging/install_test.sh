#!/usr/bin/env bash
# Installs this build into a temporary DESTDIR (prefix /usr) and checks the result as a user's
# computer would see it: the programs run from the install tree with the source and build
# folders hidden, the desktop entry and the metadata pass the Debian validators, the manual
# pages render, the user's manual finds its pictures, the shell completion completes, and no
# build or source path is left inside.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID BUILD_TYPE
set -euo pipefail
build=$(realpath "$1") src=$(realpath "$2") version=$3 app_id=$4 build_type=${5:-}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr --strip >"$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install"; }
usr=$tmp/root/usr

# Everything lands under the prefix.
[ "$(ls -A "$tmp/root")" = usr ] || fail "files outside /usr: $(ls -A "$tmp/root")"
for f in bin/ixa-usb bin/dsptool \
  share/ixa-usb/assets/configs/cfg_versions.json share/ixa-usb/assets/images/logo_IXA.png \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" \
  lib/udev/rules.d/70-ixa-usb-programmers.rules \
  share/man/man1/ixa-usb.1.gz share/man/man1/dsptool.1.gz \
  share/bash-completion/completions/dsptool share/ixa-usb/docs/manual.md; do
  [ -s "$usr/$f" ] || fail "not installed: /usr/$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png is not a ${size}px PNG"
done

# The manual is the checkout's, and its pictures are installed where its links lead.
manual=$usr/share/ixa-usb/docs/manual.md
cmp -s "$src/docs/manual.md" "$manual" || fail "the installed manual differs from docs/manual.md"
"$src/tests/packaging/doc_links_test.sh" "$manual" || fail "the installed manual has broken links"

# The desktop entry starts an installed program and names an installed icon.
desktop=$usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=ixa-usb %f" "$desktop" || fail "desktop entry does not start ixa-usb with the file"
grep -qx "MimeType=application/x-ixa-usb-config;" "$desktop" || fail "desktop entry does not open configuration files"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry does not name the installed icon"
# The metadata, and with validate-tree also the desktop entry it launches.
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$tmp/root" || fail "appstreamcli validate-tree"

# No path of this checkout is compiled or written into what is installed. Debug builds keep
# the source paths of their assertions, so only optimised builds are held to it.
case $build_type in
  Debug | "") echo "note: $build_type build, source paths not checked" ;;
  *)
    if grep -rlF -e "$src" -e "$build" "$tmp/root"; then fail "files above hold a source or build path"; fi
    ;;
esac

# Runs a command as a user would, within two minutes: a clean environment, no display, the
# working folder outside the checkout, and the build and source folders hidden behind empty
# file systems (the build first: it may lie inside the source folder).
expected_versions=$("$build/bin/dsptool" versions 2>/dev/null)
[ -n "$expected_versions" ] || fail "the build's dsptool lists no layout versions"
mkdir -p "$tmp/home" "$tmp/run" && chmod 700 "$tmp/run"
hide=()
if unshare -rm true 2>/dev/null; then
  hide=(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide "$build" "$src")
else
  echo "note: user namespaces unavailable, the source tree stays visible"
fi
run() {
  (cd "$tmp" && env -i PATH="$usr/bin:/usr/bin:/bin" HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen timeout 120 "${hide[@]}" "$@")
}
[ "$(run dsptool --version)" = "dsptool $version" ] || fail "dsptool --version: $(run dsptool --version)"
[ "$(run dsptool versions 2>/dev/null)" = "$expected_versions" ] || fail "installed dsptool versions"
[ "$(run ixa-usb --version 2>/dev/null)" = "ixa-usb $version" ] ||
  fail "ixa-usb --version: $(run ixa-usb --version 2>&1)"
run ixa-usb --screenshot "$tmp/shot.png" >"$tmp/shot.log" 2>&1 ||
  { cat "$tmp/shot.log"; fail "ixa-usb --screenshot"; }
file -b "$tmp/shot.png" | grep -q "PNG image data" || fail "the screenshot is not a PNG"

# Manual pages render without warnings and carry what --help says.
for page in ixa-usb dsptool; do
  LANG=C.UTF-8 MANWIDTH=100 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$tmp/$page.txt" 2>"$tmp/$page.err"
  [ ! -s "$tmp/$page.err" ] || { cat "$tmp/$page.err"; fail "man $page warns"; }
  grep -q "^NAME" "$tmp/$page.txt" || fail "man $page has no NAME section"
done
run dsptool --help | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }' >"$tmp/commands"
[ -s "$tmp/commands" ] || fail "dsptool --help lists no commands"
while read -r command; do
  grep -qE "^ +$command( |$)" "$tmp/dsptool.txt" || fail "man dsptool lacks the command $command"
done <"$tmp/commands"
grep -q -- "--screenshot" "$tmp/ixa-usb.txt" || fail "man ixa-usb lacks --screenshot"

# The completion offers the installed tool's commands and an option's fixed values.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _dsptool "$1"; echo "${COMPREPLY[*]}"' \
    complete "$usr/share/bash-completion/completions/dsptool" "$@"
}
[ "$(complete_words "$usr/bin/dsptool" vers)" = versions ] || fail "completion of a command"
[ "$(complete_words "$usr/bin/dsptool" describe 4210 --flavour "")" = "ixausb dummy" ] ||
  fail "completion of --flavour: $(complete_words "$usr/bin/dsptool" describe 4210 --flavour "")"

# The configuration file type: the definition is valid for shared-mime-info, and a saved
# configuration is recognised by its name and, under any name, by its content.
mime=$usr/share/mime/packages/ixa-usb.xml
[ -s "$mime" ] || fail "not installed: /usr/share/mime/packages/ixa-usb.xml"
xmllint --noout "$mime" || fail "the MIME definition is not well-formed XML"
mkdir -p "$tmp/xdg/mime/packages"
cp "$mime" "$tmp/xdg/mime/packages/"
XDG_DATA_HOME="$tmp/xdg" update-mime-database "$tmp/xdg/mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log"; fail "update-mime-database"; }
[ ! -s "$tmp/mime.log" ] || { cat "$tmp/mime.log"; fail "update-mime-database warns about the definition"; }
"$build/bin/dsptool" describe 4410 >"$tmp/model.json" 2>/dev/null || fail "dsptool describe 4410"
"$build/bin/dsptool" encode 4410 "$tmp/model.json" -o "$tmp/saved.ixa" 2>/dev/null || fail "dsptool encode 4410"
cp "$tmp/saved.ixa" "$tmp/saved-config"
printf 'not a configuration\n' >"$tmp/other.txt"
filetype() { XDG_DATA_HOME="$tmp/xdg" XDG_DATA_DIRS="$tmp/xdg:/usr/share" XDG_CURRENT_DESKTOP= xdg-mime query filetype "$1"; }
for f in saved.ixa saved-config; do
  [ "$(filetype "$tmp/$f")" = application/x-ixa-usb-config ] || fail "$f is $(filetype "$tmp/$f")"
done
[ "$(filetype "$tmp/other.txt")" != application/x-ixa-usb-config ] || fail "a text file taken for a configuration"
# The markers alone name no configuration: the model byte must be one of the layout's models, at
# the layout's end (0x79 at 0 and 576 around another byte at 1, or a model of the 300-byte layout
# ending at 576).
python3 - "$tmp" <<'PY'
import sys
folder = sys.argv[1]
def image(length, model_byte, total):
    data = bytearray(b"\x00" * total)
    data[0], data[1], data[length - 1] = 0x79, model_byte, 0x79
    return bytes(data)
open(folder + "/foreign-model", "wb").write(image(577, 0x00, 577))
open(folder + "/wrong-layout", "wb").write(image(577, 32, 577))  # model 32 is a 300-byte layout
open(folder + "/other-model-4210", "wb").write(image(577, 4210 % 256, 577))
PY
for f in foreign-model wrong-layout; do
  [ "$(filetype "$tmp/$f")" != application/x-ixa-usb-config ] || fail "$f taken for a configuration"
done
[ "$(filetype "$tmp/other-model-4210")" = application/x-ixa-usb-config ] || fail "a model 4210 image is $(filetype "$tmp/other-model-4210")"

echo "installed tree checked"
