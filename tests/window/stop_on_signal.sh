#!/usr/bin/env bash
# A drawn run (--window --script) stops on SIGTERM and on SIGINT as a headless run does, and
# the preference file it wrote stays whole.
#   stop_on_signal.sh BLUELIGHT OUT_DIR
set -u -m  # job control: a background run takes SIGINT instead of ignoring it
exe=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
# The purchase is on disk once the app has been to the background; then the run goes on far
# longer than the test waits.
cat >"$out/run.txt" <<'SCRIPT'
prefs money 777
boot
background
frames 2
foreground
frames 10000000
SCRIPT
status=0
for sig in TERM INT; do
    prefs=$out/prefs_$sig.txt
    "$exe" --window --script "$out/run.txt" --prefs "$prefs" >"$out/$sig.out" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        grep -q "money" "$prefs" 2>/dev/null && break
        sleep 0.1
    done
    if ! grep -q "money" "$prefs" 2>/dev/null; then
        echo "SIG$sig: the run never wrote its preferences"
        kill -KILL $pid
        status=1
        continue
    fi
    kill -"$sig" $pid
    stopped=0
    for _ in $(seq 200); do
        if ! kill -0 $pid 2>/dev/null; then
            stopped=1
            break
        fi
        sleep 0.1
    done
    if [ $stopped = 0 ]; then
        echo "SIG$sig: the drawn run went on for 20 s after it"
        kill -KILL $pid
        status=1
        continue
    fi
    wait $pid
    # Whole: the store reads it back with the purchase (a headless run prints it).
    printf 'prefs\n' >"$out/read.txt"
    read_back=$("$exe" --headless --script "$out/read.txt" --prefs "$prefs" 2>&1)
    if ! grep -qx "prefs money = 777" <<<"$read_back"; then
        echo "SIG$sig: the preference file is not whole:"
        cat "$prefs"
        echo "$read_back"
        status=1
    fi
    if ls "$prefs".* >/dev/null 2>&1; then
        echo "SIG$sig: files left beside the preferences: $(ls "$prefs".*)"
        status=1
    fi
done
exit $status
