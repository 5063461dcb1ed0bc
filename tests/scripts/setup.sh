#!/usr/bin/env bash
# scripts/setup as a user who is not root, with stand-ins for id, dpkg-query and apt-get: it
# prints the one apt-get line that installs what is missing, and installs nothing itself.
#   tests/scripts/setup.sh REPOSITORY
set -euo pipefail
repo=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
cat >"$tmp/bin/id" <<'SH'
#!/bin/sh
[ "$1" = -u ] && echo 65534
SH
# Every package is installed but those named in MISSING.
cat >"$tmp/bin/dpkg-query" <<'SH'
#!/bin/sh
for p in $MISSING; do [ "$p" = "$3" ] && { echo "unknown ok not-installed"; exit 1; }; done
echo "install ok installed"
SH
printf '#!/bin/sh\necho "$*" >>"%s/apt.calls"\n' "$tmp" >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"

failures=0
check() {  # MISSING STATUS STDOUT
  local out status=0
  out=$(MISSING=$1 "$repo/scripts/setup" 2>"$tmp/err") || status=$?
  if [ "$status" != "$2" ] || [ "$out" != "$3" ]; then
    echo "FAIL: missing '$1': status $status, printed '$out' (expected $2, '$3'); said:" >&2
    cat "$tmp/err" >&2
    failures=$((failures + 1))
  fi
}
check "" 0 "setup: all packages are installed"
check "cmake" 1 "apt-get update && apt-get install -y cmake"
check "g++ libgtest-dev clang-format" 1 \
  "apt-get update && apt-get install -y g++ libgtest-dev clang-format"
if [ -e "$tmp/apt.calls" ]; then
  echo "FAIL: apt-get ran as a user: $(cat "$tmp/apt.calls")" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "setup: all passed"
