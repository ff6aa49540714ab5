#!/bin/bash
# ixa-usb end to end, offscreen, in a scratch folder: what it does without a display, with a bad
# data folder, a USB stack that cannot start, broken factory settings, --screenshot after a
# start-up that fails (it must picture the failure and exit 1, never hang), pipes in the way,
# repeated options and the log's colours.
#   ixausb_program_test.sh IXA_USB DSPTOOL DENY_NETLINK_LIBRARY
set -u
program=$1
tool=$2
deny_netlink=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export QT_QPA_PLATFORM=offscreen
# The sanitizer runtime would refuse a preload library loaded before it.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect NAME STATUS PATTERN COMMAND...: the command ends within 60 s with STATUS and its standard
# output or error matches PATTERN (extended regular expression; empty: anything).
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local out code
  out=$(timeout 60 "$@" 2>&1)
  code=$?
  if [ "$code" -eq 124 ]; then
    fail "$name: still running after 60 s"
  elif [ "$code" -ne "$status" ]; then
    fail "$name: exit status $code, expected $status: $(tail -n 3 <<<"$out")"
  elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" <<<"$out"; then
    fail "$name: expected /$pattern/ in: $(tail -n 5 <<<"$out")"
  fi
}

# expect_picture NAME FILE: FILE is a PNG.
expect_picture() {
  if ! file "$2" 2>/dev/null | grep -q "PNG image data"; then fail "$1: no picture at $2"; fi
}

# A copy of the shipped data to break.
assets_copy() {
  local root="$work/$1"
  mkdir -p "$root"
  cp -r "$(dirname "$program")/assets" "$root/"
  echo "$root"
}

# 1. --help and --version with no display at all.
for option in --help -h --version; do
  expect "$option without display" 0 "ixa-usb|--screenshot" \
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option"
done
expect "--version names the release" 0 "^ixa-usb [0-9]+\.[0-9]+" \
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$program" --version

# 2. An IXA_ASSET_ROOT without the assets is reported as dsptool reports it, exit 2.
expect "bad IXA_ASSET_ROOT" 2 "^ixa-usb: IXA_ASSET_ROOT is $work/none, which holds no assets/configs folder" \
  env IXA_ASSET_ROOT="$work/none" "$program" --screenshot "$work/none.png"
expect "dsptool says the same" 1 "IXA_ASSET_ROOT is $work/none, which holds no assets/configs folder" \
  env IXA_ASSET_ROOT="$work/none" "$tool" describe 4410

"$tool" describe 4410 >"$work/4410.json" 2>/dev/null && "$tool" encode 4410 "$work/4410.json" -o "$work/good.bin" >/dev/null 2>&1 ||
  fail "cannot make a configuration of model 4410"

# 3. A USB stack that cannot start: the program starts with USB unavailable; dsptool usb exits 1.
expect "program without USB" 0 "USB unavailable: Other error \(LIBUSB_ERROR_OTHER\)" \
  env LD_PRELOAD="$deny_netlink" "$program" --device 4410 --screenshot "$work/nousb.png"
expect_picture "program without USB" "$work/nousb.png"
expect "catalogue without USB" 0 "" env LD_PRELOAD="$deny_netlink" "$program" --screenshot "$work/nousb_catalogue.png"
for action in "list" "read 4410 -o $work/x.bin" "write 4410 $work/good.bin" "passwd 4410 5"; do
  # shellcheck disable=SC2086
  expect "dsptool usb ${action%% *} without USB" 1 "^dsptool: USB unavailable: Other error \(LIBUSB_ERROR_OTHER\)$" \
    env LD_PRELOAD="$deny_netlink" "$tool" usb $action
done

# 4. --screenshot after a refused --load: the picture of the error, exit 1, no hang.
"$tool" describe 2410 >"$work/2410.json" 2>/dev/null && "$tool" encode 2410 "$work/2410.json" -o "$work/foreign.bin" >/dev/null 2>&1 ||
  fail "cannot make a configuration of model 2410"
head -c 300 "$work/good.bin" >"$work/truncated.bin"
head -c "$(stat -c %s "$work/good.bin")" /dev/urandom >"$work/random.bin"
expect "--load of a good file" 0 "" "$program" --device 4410 --load "$work/good.bin" --screenshot "$work/good.png"
expect_picture "--load of a good file" "$work/good.png"
for bad in truncated foreign random missing; do
  rm -f "$work/$bad.png"
  start=$(date +%s)
  expect "--load of a $bad file" 1 "the configuration was not loaded" \
    "$program" --device 4410 --load "$work/$bad.bin" --screenshot "$work/$bad.png"
  [ $(($(date +%s) - start)) -le 10 ] || fail "--load of a $bad file: took more than 10 s"
  expect_picture "--load of a $bad file" "$work/$bad.png"
done

# 5. A device whose description is broken: its screen shows the error, pictured, exit 1.
root=$(assets_copy broken_description)
echo '{"name": ' >"$root/assets/configs/devs/ixa/4410.json"
expect "broken description" 1 "screenshot: .*4410" \
  env IXA_ASSET_ROOT="$root" "$program" --device 4410 --screenshot "$work/broken_description.png"
expect_picture "broken description" "$work/broken_description.png"

# 6. Invalid factory settings: the factory screens say why (file, key), nothing aborts, the
# rest of the program works.
settings_case() {  # settings_case NAME KEY PYTHON_EXPRESSION_ON_d | RAW:TEXT
  local name=$1 key=$2 edit=$3
  local root
  root=$(assets_copy "settings_$name")
  local file="$root/assets/configs/collaudo_settings.json"
  if [[ $edit == RAW:* ]]; then
    printf '%s' "${edit#RAW:}" >"$file"
  else
    python3 - "$file" "$edit" <<'PY'
import json, sys
path, expr = sys.argv[1], sys.argv[2]
d = json.load(open(path))
exec(expr)
json.dump(d, open(path, "w"))
PY
  fi
  for route in dsp-collaudo dsp-collaudo-extravalues; do
    expect "settings $name on $route" 1 "collaudo_settings.json.*|$key.*collaudo_settings.json" \
      env IXA_ASSET_ROOT="$root" "$program" --route "$route" --screenshot "$work/settings_${name}_$route.png"
    grep -q "$key" <<<"$(env IXA_ASSET_ROOT="$root" timeout 60 "$program" --route "$route" --screenshot "$work/x.png" 2>&1)" ||
      fail "settings $name on $route: the key $key is not named"
    expect_picture "settings $name on $route" "$work/settings_${name}_$route.png"
  done
  expect "settings $name: the catalogue still opens" 0 "" \
    env IXA_ASSET_ROOT="$root" "$program" --screenshot "$work/settings_${name}_catalogue.png"
  expect "settings $name: the graphics gallery still opens" 0 "" \
    env IXA_ASSET_ROOT="$root" "$program" --route collaudo-graphics --screenshot "$work/settings_${name}_graphics.png"
}
settings_case wrong_type operators "d['operators'] = 'A'"
settings_case zero_constant scaleFactor "d['globalPsw']['scaleFactor'] = 0"
settings_case long_code products "d['products'][0]['code'] = 'D22'"
settings_case broken_json collaudo_settings.json 'RAW:{"globalPsw": {'

# 7. Nothing to wait on: a pipe in place of the picture or of the settings file is refused at
# once, exit 2, instead of blocking the start.
mkfifo "$work/shot.png"
expect "--screenshot onto a pipe" 2 "^ixa-usb: --screenshot: Cannot write $work/shot.png: Not a regular file" \
  "$program" --screenshot "$work/shot.png"
mkdir -p "$work/config/ixa-usb" && mkfifo "$work/config/ixa-usb/ixa-usb.conf"
expect "settings file that is a pipe" 2 "^ixa-usb: the settings file $work/config/ixa-usb/ixa-usb.conf is not a regular file" \
  env XDG_CONFIG_HOME="$work/config" "$program" --screenshot "$work/settings.png"

# 8. An option given twice is refused, as dsptool refuses it; error lines show control
# characters as escapes.
for option in "--device 44 --device 4410" "--locale fr --locale it" "--screenshot a.png --screenshot b.png"; do
  # shellcheck disable=SC2086
  expect "$option" 2 "^ixa-usb: option ${option%% *} is given more than once" "$program" $option
done
out=$(timeout 60 "$program" --flavour $'\e]0;pwned\a' 2>&1)
grep -q $'\e' <<<"$out" && fail "an escape sequence of the command line reached the terminal"
grep -qF 'unknown flavour "\e]0;pwned\a"' <<<"$out" || fail "the flavour is not shown escaped: $out"

# 9. Log lines carry colours on a terminal, none with NO_COLOR or when piped.
on_terminal() {  # the program's output on a pseudo-terminal
  script -qec "$(printf '%q ' "$@")" /dev/null </dev/null
}
grep -q $'\e\[' <<<"$(on_terminal "$program" --screenshot "$work/colour.png")" ||
  fail "no colours on a terminal"
grep -q $'\e\[' <<<"$(on_terminal env NO_COLOR=1 "$program" --screenshot "$work/plain.png")" &&
  fail "colours with NO_COLOR"
grep -q $'\e\[' <<<"$(timeout 60 "$program" --screenshot "$work/piped.png" 2>&1)" &&
  fail "colours when piped"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
