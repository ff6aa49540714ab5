#!/usr/bin/env bash
# Takes the README's screenshots with the program's own --screenshot option, headless.
# Usage: scripts/make_screenshots.sh [BUILD_DIR]   (default build/, which must hold bin/ixa-usb)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build}/bin/ixa-usb
DSPTOOL=${1:-build}/bin/dsptool
OUT=docs/screenshots
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
# Fresh settings: a language, a fold or a window size chosen on this machine stays out of them.
export XDG_CONFIG_HOME="$(mktemp -d)"
"$BIN" --screenshot "$OUT/catalogue_ixausb.png" > /dev/null
"$BIN" --device 4410 --screenshot "$OUT/device_manager_4410.png" > /dev/null
"$BIN" --flavour dummy --screenshot "$OUT/catalogue_dummy.png" > /dev/null
"$BIN" --flavour dummy --device 44 --screenshot "$OUT/device_manager_dummy_44.png" > /dev/null
"$BIN" --route dsp-collaudo --screenshot "$OUT/collaudo_bench.png" > /dev/null
# The USB flows on the demo's configuration, driven by a test on the simulated programmer.
SIM=${1:-build}/bin/ui_usb_sim_tests
if [ -x "$SIM" ]; then
  IXA_SCREENSHOT_DIR="$PWD/$OUT" "$SIM" --gtest_filter='ReadmeScreenshots.*' > /dev/null
fi
# The device editor with a configuration holding a few filters (needs dsptool and python3).
CFG=$(mktemp --suffix=.cfg)
trap 'rm -f "$CFG" "$CFG.json"' EXIT
"$DSPTOOL" describe 4410 | python3 scripts/sample_configuration.py > "$CFG.json"
"$DSPTOOL" encode 4410 "$CFG.json" -o "$CFG" > /dev/null
"$BIN" --device 4410 --load "$CFG" --screenshot "$OUT/editor_frame_4410.png" > /dev/null
"$BIN" --device 4410 --load "$CFG" --open slot:3 --screenshot "$OUT/slot_editor_4410.png" > /dev/null
echo "screenshots written to $OUT"
