#!/bin/bash
# dsptool against hostile inputs and the plan round trip, with real files in a scratch folder.
#   dsptool_hardening_test.sh DSPTOOL SOURCE_DIR
set -u
tool=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

python_edit() {  # python_edit FILE EXPRESSION: applies the expression to the JSON in FILE as d
  python3 - "$1" "$2" <<'PY'
import json, sys
path, expr = sys.argv[1], sys.argv[2]
d = json.load(open(path))
exec(expr)
json.dump(d, open(path, "w"))
PY
}

# 1. A configuration on a plan other than the first comes back on the same channels.
"$tool" describe 4410 >"$work/4410.json" 2>/dev/null || fail "describe 4410"
for plan in 0 1 2; do
  cp "$work/4410.json" "$work/model.json"
  python_edit "$work/model.json" "d['extras']['plans']['value']=$plan
s=d['slots'][0]; s['enable']=True; s['inNum']=0; s['inIndex']=3; s['outIndex']=30"
  "$tool" encode 4410 "$work/model.json" -o "$work/image.bin" >/dev/null 2>&1 || fail "encode on plan $plan"
  "$tool" decode 4410 "$work/image.bin" 2>/dev/null >"$work/back.json" || fail "decode on plan $plan"
  python3 - "$work/back.json" "$plan" <<'PY' || fail "plan $plan: slot 0 did not come back"
import json, sys
d = json.load(open(sys.argv[1]))
s = d["slots"][0]
assert (s["enable"], s["inNum"], s["inIndex"], s["outIndex"]) == (True, 0, 3, 30), s
assert d["extras"]["plans"]["value"] == int(sys.argv[2])
PY
  # Standard output carries the JSON alone.
  "$tool" file-load 4410 "$work/image.bin" 2>/dev/null >"$work/loaded.json" ||
    fail "file-load on plan $plan"
  python3 -c "import json,sys; json.load(open(sys.argv[1]))" "$work/loaded.json" ||
    fail "plan $plan: file-load printed more than the JSON"
  python3 -c "import json,sys; s=json.load(open(sys.argv[1]))['slots'][0]; assert (s['inIndex'], s['outIndex'])==(3,30), s" \
    "$work/loaded.json" || fail "plan $plan: LOAD gave other channels"
done

# 2. A model whose layout name is unknown is never encoded with another layout.
cp "$work/4410.json" "$work/model.json"
python_edit "$work/model.json" "d['cfgversion']='versione9'"
expect_refusal "unknown layout" 'unknown layout "versione9"' "$tool" encode 4410 "$work/model.json" -o "$work/x.bin"
[ -e "$work/x.bin" ] && fail "unknown layout: an image was written"

# 3. A configuration file of another model, or a cut one, is not loaded.
cp "$work/4410.json" "$work/model.json"
"$tool" encode 4410 "$work/model.json" -o "$work/4410.bin" >/dev/null 2>&1 || fail "encode 4410"
expect_refusal "file of model 4410 loaded as 2410" "another model" "$tool" file-load 2410 "$work/4410.bin"
head -c 300 "$work/4410.bin" >"$work/cut.bin"
expect_refusal "cut file" "the file holds 300 bytes, the layout versione5 needs 577" "$tool" file-load 4410 "$work/cut.bin"

# 4. encode checks the model against its description, naming every offending field.
cp "$work/4410.json" "$work/model.json"
python_edit "$work/model.json" "d['extras']['plans']['value']=7
s=d['slots'][1]; s['enable']=True; s['inNum']=9; s['bandIndex']=50"
expect_refusal "model outside its description" \
  "extras.plans.value: 7 is outside 0..2; slots\[1\].inNum: the model has no input 9; slots\[1\].bandIndex" \
  "$tool" encode 4410 "$work/model.json" -o "$work/x.bin"
printf '{\n  "name": "x",\n  oops\n}\n' >"$work/broken.json"
expect_refusal "model file that is not JSON" "broken.json: not valid JSON at line 3, column" \
  "$tool" encode 4410 "$work/broken.json" -o "$work/x.bin"
expect_refusal "output folder missing" "Cannot write $work/no/such/x.bin: No such file or directory" \
  "$tool" encode 4410 "$work/4410.json" -o "$work/no/such/x.bin"

# 5. Outputs that are not regular files are never replaced.
mkfifo "$work/pipe"
expect_refusal "PDF onto a pipe" "Cannot write $work/pipe: Not a regular file" "$tool" pdf 4410 "$work/pipe"
[ -p "$work/pipe" ] || fail "the pipe was replaced"
expect_refusal "image onto a pipe" "Not a regular file" "$tool" encode 4410 "$work/4410.json" -o "$work/pipe"

# 6. Hostile data folders: deep nesting and extreme plans fail naming the file and the key.
data="$work/data"
mkdir -p "$data"
cp -r "$source_dir/assets" "$data/"
python3 - "$data/assets/configs/channel_plans.json" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
open(path, "w").write(text.replace("{", '{"deep": ' + "[" * 50000 + "]" * 50000 + ",", 1))
PY
IXA_ASSET_ROOT=$data expect_refusal "deep plan file" "assets/configs/channel_plans.json: nested deeper than" "$tool" lookup 0
cp "$source_dir/assets/configs/channel_plans.json" "$data/assets/configs/"
python_edit "$data/assets/configs/channel_plans.json" "d['plans'][0]['uhf']['floor']=2**63-1"
IXA_ASSET_ROOT=$data expect_refusal "extreme plan" "channel_plans.json: plans\[0\].uhf.floor: .*\(plan EUROPE\)" "$tool" decode 4410 "$work/4410.bin"
IXA_ASSET_ROOT=$work/none expect_refusal "missing asset folder" "IXA_ASSET_ROOT is $work/none, which holds no assets/configs folder" "$tool" versions

# 7. Log lines on standard error carry no colour codes when it is not a terminal, or with NO_COLOR.
if "$tool" describe 4410 2>&1 >/dev/null | grep -q $'\x1b'; then fail "colour codes in piped log lines"; fi

# 8. Every input is checked before it is opened: a pipe, a process substitution or a device node
#    is refused without a wait, and a configuration image longer than the programmer's buffer is
#    refused by its size. (timeout turns a hang into a failure.)
mkfifo "$work/in.pipe"
head -c 641 /dev/zero >"$work/long.bin"
for command in "decode 4410" "show 4410" "slots 4410" "file-load 4410" "usb write 4410" \
  "nfc write 48" "nfc frame 44" "nfc zepd-frame 46 --flavour dummy"; do
  # shellcheck disable=SC2086 # the command's words
  {
    expect_refusal "$command of a pipe" "Cannot read $work/in.pipe: not a regular file" \
      timeout 10 "$tool" $command "$work/in.pipe"
    expect_refusal "$command of a process substitution" "Cannot read /dev/fd/[0-9]+: not a regular file" \
      timeout 10 "$tool" $command <(cat "$work/4410.bin")
    expect_refusal "$command of a device node" "Cannot read /dev/zero: not a regular file" \
      timeout 10 "$tool" $command /dev/zero
    expect_refusal "$command of 641 bytes" "Cannot read $work/long.bin: not a configuration file: 641 bytes" \
      timeout 10 "$tool" $command "$work/long.bin"
  }
done
expect_refusal "model file from a pipe" "MODELJSON: Cannot read $work/in.pipe: not a regular file" \
  timeout 10 "$tool" encode 4410 "$work/in.pipe" -o "$work/x.bin"
[ -e "$work/x.bin" ] && fail "model file from a pipe: an image was written"

# 9. An image that cannot be the model's is never sent: refused before a device is looked for.
python3 -c "import sys; sys.stdout.buffer.write(b'\xff' * 577)" >"$work/blank.bin"
expect_refusal "usb write of a blank memory" "$work/blank.bin belongs to another model: its model byte at offset 1 is 0xFF, model 4410 has 0x3A" \
  "$tool" usb write 4410 "$work/blank.bin"
expect_refusal "nfc write of model 4410's image to model 48" "$work/4410.bin belongs to another model: its model byte at offset 1 is 0x3A, model 48 has 0x30" \
  "$tool" nfc write 48 "$work/4410.bin"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all dsptool hardening checks passed"
