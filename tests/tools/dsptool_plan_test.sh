#!/bin/bash
# dsptool plan end to end: the printed filters and warnings, the exit status, and the planned
# image, which `dsptool decode` reads back with the same slots as the planned model's JSON.
#   dsptool_plan_test.sh DSPTOOL
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# same_slots PLANNED_JSON DECODED_JSON: the slots in use and their channels agree.
same_slots() {
  python3 - "$1" "$2" <<'PY'
import json, sys
def used(path):
    d = json.load(open(path))
    return [(s["id"], s["inNum"], s["inIndex"], s["outIndex"], s["bandIndex"])
            for s in d["slots"] if s["enable"]]
planned, decoded = used(sys.argv[1]), used(sys.argv[2])
if planned != decoded or not planned:
    sys.exit("planned %s\ndecoded %s" % (planned, decoded))
PY
}

# round_trip NAME ID FLAVOUR WANT...: plans, writes the image and the JSON, decodes the image.
round_trip() {
  local name=$1 id=$2 flavour=$3
  shift 3
  local wants=()
  for w in "$@"; do wants+=(--want "$w"); done
  "$tool" plan "$id" "${wants[@]}" --flavour "$flavour" -o "$work/$name.bin" >"$work/$name.txt" 2>/dev/null ||
    fail "$name: plan failed: $(cat "$work/$name.txt")"
  "$tool" plan "$id" "${wants[@]}" --flavour "$flavour" -o "$work/$name.json" >/dev/null 2>&1 ||
    fail "$name: plan to JSON failed"
  "$tool" decode "$id" "$work/$name.bin" --flavour "$flavour" >"$work/$name.decoded.json" 2>/dev/null ||
    fail "$name: decode failed"
  same_slots "$work/$name.json" "$work/$name.decoded.json" || fail "$name: the decoded slots differ"
}

# 1. The installer's list on the USB DAB model: panels as the frame prints them, no warning.
round_trip usb_dab 4410 ixausb "UHF 1=22, 25, 26, 27" "UHF 2=34,35,40" "VHF/UHF=21" "DAB"
expected='#1  VHF/UHF  E21 -> E21
  474.0MHz -> 474.0MHz
#2  UHF 1  E22 -> E22
  482.0MHz -> 482.0MHz
#3  UHF 1  E25<->E27 --> E25<->E27
  514.0MHz -> 514.0MHz
#4  UHF 2  E34<->E35 --> E34<->E35
  582.0MHz -> 582.0MHz
#5  UHF 2  E40 -> E40
  626.0MHz -> 626.0MHz
#29 hidden (DAB)
#30 hidden (DAB)
DAB switch: on'
if [ "$(grep -v '^  BW' "$work/usb_dab.txt")" != "$expected" ]; then
  fail "usb_dab: printed plan differs:
$(cat "$work/usb_dab.txt")"
fi

# 2. Other layouts: version 3 with the slots kept for DAB, version 2, conversions.
round_trip v3_dab 440 ixausb "VHF=DAB, 10>30" "UHF 1=21-29"
round_trip v2 32 dummy "VHF=5-7" "UHF 1=21, 23>40" "UHF 2=50-53"
round_trip v5_switch 48 dummy "DAB" "VHF/UHF=21-24" "UHF 3=60>41"

# 3. A channel that cannot be served: exit 1, the reason after the filters, the image still written.
out=$("$tool" plan 44 --want "VHF=9, 21" -o "$work/partial.bin" 2>/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "unservable channel: exit $status"
grep -qx "warning: VHF: E21 cannot be passed: outside the input's channels (E05-E12)" <<<"$out" ||
  fail "unservable channel: no warning in: $out"
[ -s "$work/partial.bin" ] || fail "unservable channel: no image written"
# The reason in the language asked for.
out=$("$tool" plan 44 --want "VHF=9, 21" --locale it 2>/dev/null)
grep -qx "warning: VHF: E21 non può passare: fuori dai canali dell'ingresso (E05-E12)" <<<"$out" ||
  fail "unservable channel in Italian: no warning in: $out"

# 4. A request the planner cannot read is refused before anything is planned.
err=$("$tool" plan 4410 --want "VHF=21" 2>&1 >/dev/null)
grep -q '^dsptool: --want: no input "VHF" (inputs: VHF/UHF, UHF 1, UHF 2, UHF 3, DAB)' <<<"$err" ||
  fail "unknown input: $err"
err=$("$tool" plan 4410 --want "UHF 1=E99" 2>&1 >/dev/null)
grep -q '^dsptool: --want: "E99" is not a channel of plan EUROPE' <<<"$err" || fail "unknown channel: $err"
err=$("$tool" plan 4410 2>&1 >/dev/null)
grep -q '^dsptool: missing --want' <<<"$err" || fail "no --want: $err"

# 5. Planning on top of an image keeps what is not a filter (here the DAB switch's input values).
"$tool" plan 4410 "$work/usb_dab.bin" --want "UHF 1=30" -o "$work/on_top.json" >/dev/null 2>&1 ||
  fail "plan on an image failed"
python3 - "$work/on_top.json" "$work/usb_dab.json" <<'PY' || fail "plan on an image changed more than the slots"
import json, sys
a, b = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
for key in ("outputs", "extras"):
    assert a[key] == b[key], key
assert [s for s in a["slots"] if s["enable"]][0]["inIndex"] == 18
PY

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all dsptool plan checks passed"
