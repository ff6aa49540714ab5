#!/bin/bash
# dsptool's files: every command loads a configuration through the one loader (LOAD's checks and
# the field check), writes through the one writer, and checks its standard output; with real
# files in a scratch folder.
#   dsptool_load_write_test.sh DSPTOOL
set -u
tool=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_refusal WHAT PATTERN COMMAND...: the command fails and its error line matches PATTERN.
expect_refusal() {
  local what=$1 pattern=$2
  shift 2
  local out
  if out=$("$@" 2>&1); then
    fail "$what: succeeded"
  elif ! grep -Eq "^dsptool: .*$pattern" <<<"$out"; then
    fail "$what: expected /$pattern/, got: $(grep '^dsptool:' <<<"$out")"
  fi
}

# expect_success WHAT COMMAND...: the command succeeds (its output in $out).
expect_success() {
  local what=$1
  shift
  out=$("$@" 2>&1) || fail "$what: failed: $(grep '^dsptool:' <<<"$out")"
}

# set_bytes FILE OFFSET VALUE...: FILE with the bytes from OFFSET on set to the values.
set_bytes() {
  python3 - "$@" <<'PY'
import sys
path, offset, values = sys.argv[1], int(sys.argv[2]), [int(v) for v in sys.argv[3:]]
data = bytearray(open(path, "rb").read())
data[offset:offset + len(values)] = bytes(values)
open(path, "wb").write(data)
PY
}

cd "$work" || exit 1
for model in 4410 4210 "48 --flavour dummy"; do
  # shellcheck disable=SC2086 # the model and its flavour
  "$tool" describe $model >"${model%% *}.json" 2>/dev/null &&
    "$tool" encode $model "${model%% *}.json" -o "${model%% *}.bin" >/dev/null 2>&1 ||
    fail "cannot make a configuration of model $model"
done
python3 -c "import sys; sys.stdout.buffer.write(b'\xff' * 577)" >blank.bin
head -c 576 4410.bin >short.bin
cp 4410.bin long.bin && head -c 9 /dev/zero >>long.bin
cp 48.bin long48.bin && head -c 9 /dev/zero >>long48.bin  # an NFC model's
python3 - <<'PY'
import random
random.seed(40)
data = bytearray(random.getrandbits(8) for _ in range(577))
data[0], data[1], data[576] = 0x79, 0x3A, 0x79  # the markers and model 4410's byte
open("garbage.bin", "wb").write(data)
PY
truncate -s 20M big.bin
cp 4410.bin wrong.bin && set_bytes wrong.bin 81 40  # output 2's slope, 0..10 allowed
cp 4410.bin other.bin && set_bytes other.bin 81 5
slope="output\[1\]\.slope \(offset 81\) holds 40, allowed 0\.\.10"

# 1. Every command that takes a configuration loads it as LOAD does: another model's image, a
#    blank memory, a cut or oversized file are refused, and nothing is written.
for command in "map 4410 IMG -o m.png" "report 4410 IMG -o r.pdf" "plan 4410 IMG --want DAB -o p.bin" \
  "show 4410 IMG" "slots 4410 IMG" "decode 4410 IMG" "file-load 4410 IMG" "nfc frame 4410 IMG"; do
  for bad in "4210.bin:4210.bin belongs to another model: its model byte at offset 1 is 0x72, model 4410 has 0x3A" \
    "blank.bin:blank.bin belongs to another model: its model byte at offset 1 is 0xFF" \
    "short.bin:holds 576 bytes, the layout versione5 needs 577" \
    "big.bin:Cannot read big.bin: not a configuration file: 20971520 bytes"; do
    # shellcheck disable=SC2086 # the command's words
    expect_refusal "$command of ${bad%%:*}" "${bad#*:}" "$tool" ${command/IMG/${bad%%:*}}
  done
done
for out in m.png r.pdf p.bin; do [ -e "$out" ] && fail "a refused configuration was made into $out"; done

# 2. Fields out of range: shown and converted with a warning naming them; never written to a
#    device or a configuration file.
for command in "decode 4410 wrong.bin" "show 4410 wrong.bin" "file-load 4410 wrong.bin" "map 4410 wrong.bin -o w.svg"; do
  # shellcheck disable=SC2086
  expect_success "$command" "$tool" $command
  grep -Eq "^dsptool: warning: wrong\.bin: values outside the model's limits: $slope$" <<<"$out" ||
    fail "$command: no warning naming the field: $(grep '^dsptool:' <<<"$out")"
done
expect_refusal "usb write of values out of range" "wrong.bin holds values outside the model's limits, nothing written: $slope" \
  "$tool" usb write 4410 wrong.bin
expect_refusal "nfc write of values out of range" "wrong.bin holds values outside the model's limits, nothing written: $slope" \
  "$tool" nfc write 4410 wrong.bin --flavour ixausb
expect_refusal "plan of garbage" "the planned configuration holds values outside the model's limits, nothing written: " \
  "$tool" plan 4410 garbage.bin --want DAB -o planned.bin
[ -e planned.bin ] && fail "plan of garbage: an image was written"
expect_refusal "plan keeps the image's values" "the planned configuration holds values outside the model's limits, nothing written: $slope" \
  "$tool" plan 4410 wrong.bin --want DAB -o planned.bin

# 3. One rule for the length, reading and writing: a file longer than the image holds the image
#    at its start; a write sends the image, and is not refused for the file's length.
expect_success "file-load of a longer file" "$tool" file-load 4410 long.bin
expect_success "nfc frame of a longer file" "$tool" nfc frame 48 long48.bin --flavour dummy --reveal
frame=$(grep -E '^[0-9A-F]{2}( [0-9A-F]{2})+$' <<<"$out")
[ "$(wc -w <<<"$frame")" -eq $((16 + 577 + 2)) ] || fail "the frame of a longer file holds $(wc -w <<<"$frame") bytes"
out=$("$tool" usb write 4410 long.bin 2>&1)
grep -q "bytes" <<<"$out" && fail "usb write refused the longer file for its length: $out"

# 4. One writer: a read-only output is kept, a link is written through, every legal name works,
#    and a size limit ending the program midway leaves the old file and no temporary one.
for command in "map 4410 -o OUT.svg" "report 4410 -o OUT.pdf" "encode 4410 4410.json -o OUT.bin" \
  "plan 4410 --want DAB -o OUT.bin"; do
  name=${command##* }
  name=${name/OUT/locked}
  echo old >"$name" && chmod 444 "$name"
  # shellcheck disable=SC2086
  expect_refusal "$command onto a read-only file" "Cannot write $name: the file is read-only" "$tool" ${command/OUT/locked}
  [ "$(cat "$name")" = old ] || fail "$command: the read-only file was replaced"

  target=${name/locked/real}
  link=${name/locked/link}
  echo old >"$target" && ln -sf "$target" "$link"
  # shellcheck disable=SC2086
  "$tool" ${command/OUT/link} >/dev/null 2>&1 || fail "$command through a link failed"
  [ -L "$link" ] || fail "$command: the link was replaced by a file"
  [ "$(cat "$target")" != old ] || fail "$command: the link's target was not written"

  long=$(printf 'n%.0s' $(seq 1 $((255 - ${#name} + 6))))${name#locked}  # 255 bytes
  # shellcheck disable=SC2086
  "$tool" ${command/OUT/$long} >/dev/null 2>&1 || fail "$command: a name of ${#long} bytes failed"
  [ -s "$long" ] || fail "$command: nothing written under a name of ${#long} bytes"
done
mkdir limited && echo old >limited/map.png
(ulimit -f 1 && "$tool" map 4410 -o limited/map.png >/dev/null 2>&1)
[ "$(cat limited/map.png)" = old ] || fail "a size limit midway: the old map was not kept"
[ "$(ls -A limited)" = map.png ] || fail "a size limit midway left: $(ls -A limited)"

# 5. Standard output that cannot be written is an error (2 for diff, as for diff(1)).
for command in "lookup 0" "file-load 4410 4410.bin" "show 4410" "plan 4410 --want DAB" "nfc frame 48 48.bin --flavour dummy" \
  "versions" "diff 4410 4410.bin other.bin" "--version" "--help"; do
  status=1
  [ "${command%% *}" = diff ] && status=2
  # shellcheck disable=SC2086
  "$tool" $command >/dev/full 2>"err.txt"
  code=$?
  [ "$code" -eq "$status" ] || fail "$command > /dev/full: exit status $code, expected $status"
  grep -q "^dsptool: standard output: No space left on device$" err.txt ||
    fail "$command > /dev/full: $(cat err.txt | tail -n 1)"
done

# 6. --help after a command gives that command's usage.
for command in map report diff plan; do
  out=$("$tool" $command --help 2>&1) || fail "$command --help: failed: $out"
  grep -q "^Usage: dsptool $command ID" <<<"$out" || fail "$command --help: $out"
done

# 7. Error lines show control characters as escapes: a terminal never obeys them.
out=$("$tool" plan 4410 --want $'\e]0;pwned\a=22' 2>&1)
grep -q $'\e' <<<"$out" && fail "an escape sequence reached the terminal"
grep -qF '\e]0;pwned\a' <<<"$out" || fail "the escaped words are not shown: $out"

# 8. Output names in any case; a report is a PDF only by name.
expect_success "map to .SVG" "$tool" map 4410 -o upper.SVG
grep -q "<svg" upper.SVG || fail "upper.SVG is no SVG"
expect_success "map to .PNG" "$tool" map 4410 -o upper.PNG
[ "$(head -c 4 upper.PNG | tail -c 3)" = PNG ] || fail "upper.PNG is no PNG"
expect_refusal "report to an SVG name" "FILE must end in .pdf: rep.svg" "$tool" report 4410 -o rep.svg
[ -e rep.svg ] && fail "a report was written to rep.svg"
expect_success "plan to .JSON" "$tool" plan 4410 --want DAB -o plan.JSON
python3 -c "import json,sys; json.load(open(sys.argv[1]))" plan.JSON 2>/dev/null || fail "plan.JSON is no JSON"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all dsptool load and write checks passed"
