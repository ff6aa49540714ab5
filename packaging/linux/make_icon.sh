#!/bin/sh
# Draws the application icon, icon.svg: the badge of the IXA USB logo (assets/images/logo_IXA.png,
# drawn by scripts/make_pictures.sh) reduced to a square, its blue with the white USB symbol of
# the Font Awesome icon font. The build renders the PNG sizes from it. The icon is committed; run
# this only to change it:  ./packaging/linux/make_icon.sh
# Needs: the Font Awesome font in SVG form (Debian: fonts-font-awesome).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
font=/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.svg
blue='#1976d2'   # the logo's badge colour

# The outline of U+F287 (usb), in font units: y grows upwards, the em box spans -256..1536.
usb=$(tr '\n' ' ' <"$font" | sed -n 's/.*unicode="&#xf287;"[^>]*d="\([^"]*\)".*/\1/p')
[ -n "$usb" ] || { echo "no USB symbol in $font" >&2; exit 1; }

cat >"$here/icon.svg" <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <rect x="8" y="8" width="112" height="112" rx="22" ry="22" fill="$blue"/>
  <svg x="18" y="18" width="92" height="92" viewBox="0 -1536 2304 1792">
    <path transform="scale(1,-1)" fill="#ffffff" d="$usb"/>
  </svg>
</svg>
SVG
echo "wrote $here/icon.svg"
