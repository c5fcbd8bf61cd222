#!/usr/bin/env bash
# Starts ferrolink-demo on a virtual display (offscreen without xvfb-run) with a fresh home
# folder, lets it read, program and verify one simulated radio through its own widgets with the
# radio's clock 25 times faster, and checks what it left in the backup folder: the read's backup,
# the verification read's backup, the program report and its target copy, all read-only.
#
#   demo_full_pass.sh path/to/ferrolink-demo [ZP5K|ZP5Ki]
set -euo pipefail
demo="$1"
model="${2:-ZP5K}"

home="$(mktemp -d)"
trap 'chmod -R u+w "$home"; rm -rf "$home"' EXIT
export HOME="$home"
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export FERROLINK_DEMO_SPEED=25
export FERROLINK_DEMO_DRIVE="full-pass:$model"

if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1000x24" "$demo"
else
    QT_QPA_PLATFORM=offscreen "$demo"
fi

folder="$home/Documents/Norix Radio Backups"
fail() {
    echo "FAIL: $*"
    ls -l "$folder" || true
    exit 1
}
backups=$(find "$folder" -name '*.norixraw' ! -name '*-target.norixraw' | wc -l)
manifests=$(find "$folder" -name '*.json' ! -name '*-verified.json' | wc -l)
reports=$(find "$folder" -name '*-verified.json' | wc -l)
targets=$(find "$folder" -name '*-target.norixraw' | wc -l)
[ "$backups" -eq 2 ] || fail "expected 2 backups (read and read-back), found $backups"
[ "$manifests" -eq 2 ] || fail "expected 2 backup manifests, found $manifests"
[ "$reports" -eq 1 ] || fail "expected 1 program report, found $reports"
[ "$targets" -eq 1 ] || fail "expected 1 target copy, found $targets"
writable=$(find "$folder" -type f -perm /222 | wc -l)
[ "$writable" -eq 0 ] || fail "$writable record files are writable"
grep -q "\"$model\"" "$folder"/*-verified.json || fail "the report does not name $model"
echo "full pass of $model left $backups backups and the report in $folder"
