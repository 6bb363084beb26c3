#!/usr/bin/env bash
# The Windows build's speed beside the Linux build's, on this machine, in one run: runs
# platform_speed from a native build and the same program from the Windows build under wine,
# one after the other, and prints each row with both figures and Windows/Linux.
#   bench/platform/compare.sh LINUX_PROGRAM WINDOWS_PROGRAM [--quick] [ROW-PREFIX...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
linux=$1
windows=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$linux" "$@" > "$out/linux.tsv"
(
  # shellcheck source=tools/wine_env.sh
  . "$root/tools/wine_env.sh"
  wine "$windows" "$@" | tr -d '\r' > "$out/windows.tsv"
  quillan_wine_stop
)
python3 - "$out/linux.tsv" "$out/windows.tsv" <<'PY'
import sys
def read(path):
    rows = {}
    order = []
    for line in open(path):
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 3:
            rows[parts[0]] = (float(parts[1]), parts[2])
            order.append(parts[0])
    return rows, order
linux, order = read(sys.argv[1])
windows, _ = read(sys.argv[2])
print(f"{'row':28} {'Linux':>12} {'Windows':>12} {'unit':>5} {'Win/Linux':>10}")
for row in order:
    value, unit = linux[row]
    if row not in windows:
        print(f"{row:28} {value:12.1f} {'-':>12} {unit:>5}")
        continue
    other = windows[row][0]
    ratio = other / value if value else 0
    print(f"{row:28} {value:12.1f} {other:12.1f} {unit:>5} {ratio:10.2f}")
missing = [row for row in order if row not in windows]
if missing:
    sys.exit("rows missing from the Windows run: " + ", ".join(missing))
PY
