#!/usr/bin/env bash
# scripts/bench over fake benchmark executables: it exits non-zero and lists each measure
# that missed its target, and each benchmark that failed without naming one; it exits 0
# when every benchmark met its targets.
set -u
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
fail() { echo "FAIL: $*"; exit 1; }

cat > "$work/bin/bench_met" <<'B'
#!/bin/sh
echo "quick thing vs bare thing: 1.10x (median 1.1 ms vs 1.0 ms, target <= 1.2x)"
B
cat > "$work/bin/bench_missed" <<'B'
#!/bin/sh
echo "slow thing vs bare thing: 3.00x (median 3.0 ms vs 1.0 ms, target <= 2.0x)"
echo "MISSED: slow thing vs bare thing: 3.00x, target <= 2.0x"
exit 1
B
cat > "$work/bin/bench_crashed" <<'B'
#!/bin/sh
exit 3
B
chmod +x "$work"/bin/bench_*

out="$("$script" "$work")" && fail "exited 0 with a missed target"
summary="$(printf '%s\n' "$out" | sed -n '/^Missed targets:/,$p')"
printf '%s\n' "$summary" | grep -qx '  MISSED: slow thing vs bare thing: 3.00x, target <= 2.0x' || fail "missed measure not listed: $out"
printf '%s\n' "$summary" | grep -q 'bench_crashed failed (exit status 3)' || fail "failed benchmark not listed: $out"
printf '%s\n' "$summary" | grep -q 'quick thing' && fail "a met measure listed as missed: $out"

rm "$work/bin/bench_missed" "$work/bin/bench_crashed"
out="$("$script" "$work")" || fail "exited non-zero with every target met: $out"
printf '%s\n' "$out" | grep -q '^Missed targets:' && fail "a summary of misses with none missed: $out"
echo "PASS"
