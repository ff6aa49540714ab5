#!/bin/sh
# Draws the flavour pictures shipped under assets/images and assets/gif: the two logos, the
# "hand near" and "hand over" pictures shown while waiting for a device, and the animations.
# Every picture is a plain drawing (shapes and text) made here with ImageMagick's convert.
# The pictures are committed; run this only to change them:  ./scripts/make_pictures.sh
# Needs: ImageMagick 6 (convert), the DejaVu fonts and Font Awesome
# (Debian: imagemagick fonts-dejavu-core fonts-font-awesome).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
img="$root/assets/images"
gif="$root/assets/gif"
mkdir -p "$img" "$gif"

font=DejaVu-Sans-Bold
ink='#263238'      # outlines and text
dev='#eceff1'      # device body
hand='#ffcc80'     # the hand holding the phone
phone='#37474f'
wave='#1e88e5'     # NFC field

# device NAME LABEL COLOUR: the amplifier box with its label and a small NFC mark, 240x240.
device() {
  convert -size 240x240 xc:white \
    -fill "$dev" -stroke "$ink" -strokewidth 4 -draw "roundrectangle 40,120 200,220 14,14" \
    -fill "$3" -stroke none -draw "rectangle 44,124 196,148" \
    -fill "$ink" -draw "circle 70,196 70,204" -draw "circle 100,196 100,204" \
    -draw "circle 130,196 130,204" -draw "circle 160,196 160,204" \
    -font "$font" -pointsize 22 -fill white -gravity northwest -annotate +56+123 "$2" \
    "$1"
}

# hand_phone IN OUT X Y: draws a hand holding a phone with its top-left corner at X,Y.
hand_phone() {
  x=$3 y=$4
  convert "$1" \
    -fill "$hand" -stroke "$ink" -strokewidth 3 \
    -draw "roundrectangle $((x - 12)),$((y + 36)) $((x + 62)),$((y + 98)) 18,18" \
    -fill "$phone" -draw "roundrectangle $x,$y $((x + 50)),$((y + 86)) 8,8" \
    -fill '#90caf9' -stroke none -draw "rectangle $((x + 6)),$((y + 10)) $((x + 44)),$((y + 70))" \
    "$2"
}

# waves IN OUT X Y N: N arcs of the NFC field under the point X,Y.
waves() {
  in=$1 out=$2 x=$3 y=$4 n=$5
  set --
  i=1
  while [ "$i" -le "$n" ]; do
    r=$((i * 12))
    set -- "$@" -draw "ellipse $x,$y $r,$((r / 2 + 2)) 30,150"
    i=$((i + 1))
  done
  convert "$in" -fill none -stroke "$wave" -strokewidth 4 "$@" "$out"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Logos: a rounded badge with the flavour's name and its link's symbol from the Font Awesome
# icon font (Debian: fonts-font-awesome): the USB plug or the wireless mark.
icons=/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf
logo() {
  convert -size 480x160 xc:none \
    -fill "$2" -draw "roundrectangle 4,4 475,155 28,28" \
    -font "$icons" -pointsize 64 -fill white -gravity west -annotate +26+0 "$4" \
    -font "$font" -pointsize 64 -gravity center -annotate +40+0 "$1" \
    -strip "$img/$3"
}
logo "IXA USB" '#1976d2' logo_IXA.png "$(printf '\357\212\207')"   # U+F287 usb
logo "DSP NFC" '#7b1fa2' logo_ORV.png "$(printf '\357\207\253')"   # U+F1EB wifi

# Still pictures: the phone held near the device, and held over it with the field on.
for kind in dsp:DSP:'#1976d2' kmx:KMX:'#00897b' zepd:ZEPD:'#f57c00'; do
  name=${kind%%:*}; rest=${kind#*:}; label=${rest%%:*}; colour=${rest#*:}
  device "$tmp/$name.png" "$label" "$colour"
  hand_phone "$tmp/$name.png" "$tmp/${name}_near.png" 150 8
  convert "$tmp/${name}_near.png" +dither -colors 16 -strip "$img/icona_${name}_hand_near.png"
  hand_phone "$tmp/$name.png" "$tmp/${name}_over.png" 95 4
  waves "$tmp/${name}_over.png" "$tmp/${name}_over_w.png" 120 98 2
  convert "$tmp/${name}_over_w.png" +dither -colors 16 -strip "$img/icona_${name}_hand_over.png"
done
# The ZEPD flavour has no "near" picture.
rm -f "$img/icona_zepd_hand_near.png"

# Approach animations: the phone moves from the corner onto the device, then the field pulses.
approach() {
  name=$1
  frames=""
  i=0
  for pos in 150:8 135:7 120:6 105:5 95:4; do
    x=${pos%%:*} y=${pos#*:}
    hand_phone "$tmp/$name.png" "$tmp/${name}_f$i.png" "$x" "$y"
    frames="$frames $tmp/${name}_f$i.png"
    i=$((i + 1))
  done
  for n in 1 2 3; do
    waves "$tmp/${name}_f4.png" "$tmp/${name}_w$n.png" 120 98 "$n"
    frames="$frames $tmp/${name}_w$n.png"
  done
  # shellcheck disable=SC2086 # the frame list is split on purpose
  convert -delay 25 $frames -delay 80 "$tmp/${name}_w3.png" -loop 0 +dither -colors 16 -layers optimize "$gif/$2"
}
approach dsp animazione_dsp.gif
approach kmx animazione_kmx.gif
approach zepd animazione_zepd.gif

# Who-is on the relay: a question mark travels along the field.
frames=""
for n in 1 2 3; do
  waves "$tmp/zepd_f4.png" "$tmp/whois_$n.png" 120 98 "$n"
  convert "$tmp/whois_$n.png" -font "$font" -pointsize 40 -fill '#f57c00' -gravity northwest \
    -annotate +175+$((100 - n * 25)) "?" "$tmp/whois_$n.png"
  frames="$frames $tmp/whois_$n.png"
done
# shellcheck disable=SC2086
convert -delay 40 $frames -loop 0 +dither -colors 16 -layers optimize "$gif/animazione_zepd_whois.gif"

# NFC test: a bare tag with a pulsing field and the text NFC.
frames=""
for n in 0 1 2 3; do
  convert -size 240x240 xc:white \
    -fill "$dev" -stroke "$ink" -strokewidth 4 -draw "roundrectangle 60,130 180,210 12,12" \
    -font "$font" -pointsize 32 -fill "$ink" -stroke none -gravity northwest -annotate +83+150 "NFC" \
    "$tmp/nfc_$n.png"
  waves "$tmp/nfc_$n.png" "$tmp/nfc_$n.png" 120 100 "$n"
  frames="$frames $tmp/nfc_$n.png"
done
# shellcheck disable=SC2086
convert -delay 30 $frames -loop 0 +dither -colors 16 -layers optimize "$gif/animazione_testnfc.gif"

ls -l "$img" "$gif"
