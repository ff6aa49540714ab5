#!/usr/bin/env bash
# Every relative link of the Markdown documents reaches a file: [text](path) and ![alt](path),
# outside fenced code blocks and code spans; web addresses and in-page anchors are left alone.
# Usage: doc_links_test.sh SOURCE_DIR     every *.md of the checkout (build folders left out)
#        doc_links_test.sh FILE.md...     the files given (the installed manual, for one)
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

files=()
if [ $# -eq 1 ] && [ -d "$1" ]; then
  root=$(realpath "$1")
  # A folder holding a CMakeCache.txt is a build folder, whatever its name.
  prune=(-path "$root/.git")
  while IFS= read -r build; do prune+=(-o -path "$build"); done \
    < <(find "$root" -name CMakeCache.txt -printf '%h\n')
  mapfile -t files < <(find "$root" \( "${prune[@]}" \) -prune -o -type f -name '*.md' -print | sort)
else
  files=("$@")
fi
[ ${#files[@]} -gt 0 ] || fail "no Markdown file to check"

# The link targets of one document, one a line, without a title ("path "title"").
targets() {
  awk '/^[ \t]*(```|~~~)/ { fenced = !fenced; next } !fenced { gsub(/`[^`]*`/, ""); print }' "$1" |
    { grep -oE '\]\([^)]*\)' || true; } | sed -E 's/^\]\(//; s/\)$//; s/[ \t]+"[^"]*"$//'
}

broken=0 links=0
for file in "${files[@]}"; do
  [ -f "$file" ] || fail "no document $file"
  dir=$(dirname "$file")
  while IFS= read -r target; do
    case $target in "" | "#"* | *://* | mailto:*) continue ;; esac
    links=$((links + 1))
    if [ ! -e "$dir/${target%%#*}" ]; then
      echo "FAIL: $file links to $target, which is not there" >&2
      broken=1
    fi
  done < <(targets "$file")
done
[ $broken -eq 0 ] || exit 1
echo "$links relative links reach their files (${#files[@]} documents)"
