#!/bin/bash
# dsptool diff end to end, with real configuration files in a scratch folder: the same file, two
# different ones, and inputs that cannot be loaded as the model.
#   dsptool_diff_test.sh DSPTOOL
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# image MODEL OUT EXPRESSION: the description of MODEL, changed by the Python EXPRESSION on d,
# encoded into the configuration file OUT.
image() {
  local model=$1 out=$2 expr=$3
  "$tool" describe "$model" >"$work/model.json" 2>/dev/null || fail "describe $model"
  python3 - "$work/model.json" "$expr" <<'PY'
import json, sys
path, expr = sys.argv[1], sys.argv[2]
d = json.load(open(path))
d["info"].update(hw=23, fw=31, psw_usr=123, psw_gbl=4711)
exec(expr)
json.dump(d, open(path, "w"))
PY
  "$tool" encode "$model" "$work/model.json" -o "$out" >/dev/null 2>&1 || fail "encode $out"
}

# expect STATUS WHAT COMMAND...: runs the command, keeps its standard output in $work/out and its
# standard error in $work/err, and checks the exit status.
expect() {
  local status=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$what: exit $got, expected $status ($(grep '^dsptool:' "$work/err"))"
}

image 4410 "$work/a.txt" "
s = d['slots'][2]; s.update(enable=True, inNum=1, inIndex=20, outIndex=25)"
image 4410 "$work/b.txt" "
s = d['slots'][2]; s.update(enable=True, inNum=1, inIndex=21, outIndex=25)
s = d['slots'][5]; s.update(enable=True, inNum=3, inIndex=33, outIndex=33)
d['inputs'][1]['att']['value'] = 6
d['info']['psw_usr'] = 456"
cp "$work/a.txt" "$work/a_copy.txt"

# 1. The same configuration: no line, exit 0.
expect 0 "same file" "$tool" diff 4410 "$work/a.txt" "$work/a_copy.txt"
[ -s "$work/out" ] && fail "same file: printed $(cat "$work/out")"

# 2. Two configurations: one line each, in the editor's words, exit 1; no password value.
expect 1 "different files" "$tool" diff 4410 "$work/a.txt" "$work/b.txt"
printf '%s\n' "User password changed" "UHF 1 AMPLI: +40dB → +34dB" \
  "Filter 3: E32 -> E37 → E33 -> E37" "Filter 6: NOT ASSIGNED → E45 -> E45" >"$work/expected"
diff -u "$work/expected" "$work/out" || fail "different files: other lines"
grep -Eq '123|456|4711' "$work/out" "$work/err" && fail "a password value was shown"

# The other way round, and in French.
expect 1 "reversed" "$tool" diff 4410 "$work/b.txt" "$work/a.txt"
grep -qx "Filter 6: E45 -> E45 → NOT ASSIGNED" "$work/out" || fail "reversed: $(cat "$work/out")"
expect 1 "french" "$tool" diff 4410 "$work/a.txt" "$work/b.txt" --locale fr
grep -qx "FILTRE 6: NON ATTRIBUÉ → E45 -> E45" "$work/out" || fail "french: $(cat "$work/out")"

# 3. Errors exit 2 with one error line: files that are no configuration of the model, and
# command lines that cannot be run.
image 4210 "$work/other_model.txt" "pass"
head -c 100 "$work/a.txt" >"$work/short.txt"
for case in "missing file|$work/none.txt" "folder|$work" "other model|$work/other_model.txt" \
  "short file|$work/short.txt"; do
  what=${case%%|*}
  file=${case#*|}
  expect 2 "$what" "$tool" diff 4410 "$work/a.txt" "$file"
  grep -q '^dsptool: ' "$work/err" || fail "$what: no error line"
  [ -s "$work/out" ] && fail "$what: printed $(cat "$work/out")"
done
expect 2 "unknown model" "$tool" diff 9999 "$work/a.txt" "$work/b.txt"
expect 2 "missing B" "$tool" diff 4410 "$work/a.txt"
expect 2 "unknown locale" "$tool" diff 4410 "$work/a.txt" "$work/b.txt" --locale de
expect 2 "unknown option" "$tool" diff 4410 "$work/a.txt" "$work/b.txt" --bogus x

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "dsptool diff: all cases passed"
