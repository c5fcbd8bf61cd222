#!/usr/bin/env bash
# Starts demo_drive (ferrolink-demo's window with a driver) on a virtual display (offscreen
# without xvfb-run) with a fresh home folder and lets it drive the window through its own
# widgets, with the simulated radios' clock 25 times faster, then checks what it left in the
# backup folder.
#
#   demo_drive.sh path/to/demo_drive ZP5K|ZP5Ki
#       read, program, verify: the read's backup, the write's verification record, the
#       read-back's backup, the program report and their target copies, all read-only
#   DEMO_DRIVE=keyboard-pass demo_drive.sh path/to/demo_drive ZP5K|ZP5Ki
#       the same with the keyboard alone, the focus on the next step after each one
#   DEMO_DRIVE=restore-pass demo_drive.sh path/to/demo_drive ZP5K|ZP5Ki
#       read, a write cut part-way, restore from the notice, verify: the read's backup, the
#       restore's and the read-back's, the restore's verification record and its report
#   demo_drive.sh path/to/demo_drive ZP5K|ZP5Ki "fault from the Demo faults menu"
#       the failure the fault causes: no backup after a failed read, the read's backup only after
#       a refused write
set -euo pipefail
demo="$1"
model="$2"
fault="${3:-}"

home="$(mktemp -d)"
trap 'chmod -R u+w "$home"; rm -rf "$home"' EXIT
export HOME="$home"
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export FERROLINK_DEMO_SPEED=25
if [ -z "$fault" ]; then
    drive="${DEMO_DRIVE:-full-pass}:$model"
else
    drive="fault:$model:$fault"
fi

if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1000x24" "$demo" "$drive"
else
    QT_QPA_PLATFORM=offscreen "$demo" "$drive"
fi

folder="$home/Documents/Norix Radio Backups"
fail() {
    echo "FAIL: $*"
    ls -l "$folder" 2>/dev/null || true
    exit 1
}
count() {
    [ -d "$folder" ] || { echo 0; return; }
    find "$folder" "$@" | wc -l
}
backups=$(count -name '*.norixraw' ! -name '*-target.norixraw')
manifests=$(count -name '*.json' ! -name '*-verified.json' ! -name '*-pending.json')
pending=$(count -name '*-pending.json')
reports=$(count -name '*-verified.json')
targets=$(count -name '*-target.norixraw')

case "${DEMO_DRIVE:-}:$fault" in
    restore-pass:)
        [ "$backups" -eq 3 ] || fail "expected 3 backups (read, restore, read-back), found $backups"
        [ "$manifests" -eq 3 ] || fail "expected 3 backup manifests, found $manifests"
        [ "$pending" -eq 1 ] || fail "expected the restore's verification record, found $pending"
        [ "$reports" -eq 1 ] || fail "expected 1 report, found $reports"
        [ "$targets" -eq 2 ] || fail "expected 2 target copies (record and report), found $targets"
        ls "$folder" | grep -q -- "-Restore-.*-verified.json" || fail "the report is not a restore's"
        grep -q '"write_kind": "Restore"' "$folder"/*-pending.json ||
            fail "the verification record is not a restore's"
        ;;
    *:)
        [ "$backups" -eq 2 ] || fail "expected 2 backups (read and read-back), found $backups"
        [ "$manifests" -eq 2 ] || fail "expected 2 backup manifests, found $manifests"
        [ "$reports" -eq 1 ] || fail "expected 1 program report, found $reports"
        [ "$targets" -eq 2 ] || fail "expected 2 target copies (record and report), found $targets"
        [ "$pending" -eq 1 ] || fail "expected the write's verification record, found $pending"
        grep -q "\"$model\"" "$folder"/*-verified.json || fail "the report does not name $model"
        ;;
    *:"Another radio attached")
        [ "$backups" -eq 1 ] && [ "$manifests" -eq 1 ] || fail "expected the read's backup only"
        [ "$reports" -eq 0 ] || fail "a refused write left a report"
        [ "$pending" -eq 0 ] || fail "a refused write left a verification record"
        ;;
    *)
        [ "$((backups + manifests + reports + targets))" -eq 0 ] || fail "a failed read left files"
        ;;
esac
writable=$(count -type f -perm /222)
[ "$writable" -eq 0 ] || fail "$writable record files are writable"
echo "ferrolink-demo, $model${fault:+, $fault}: $backups backups, $reports reports"
