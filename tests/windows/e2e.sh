#!/bin/bash
# End-to-end test of quillan.exe under wine on a virtual screen (Xvfb): quillan_e2e_driver,
# a small Win32 program under the same wineserver, drives the window through window messages
# (algorithm, a Chinese text and password, encryption, copy with its notice, paste,
# decryption, both modes, the empty-password notice, Escape); the ciphertexts it copied from
# the Windows clipboard must decrypt with the Linux quillan-cli. A screenshot of the window
# is kept. The close button ends the tool, also when it is pressed while the tool starts. When
# the window's monitor changes its scale (WM_DPICHANGED), the window and what is in it follow;
# a screenshot at 150 % is kept as well.
#
#   tests/windows/e2e.sh [WINDOWS_BUILD_DIR [LINUX_QUILLAN_CLI [ALGORITHM_INDEX]]]
#
# Defaults: build/windows, build/release/src/quillan-cli, 15 (Rijndael/AES). The
# screenshot and the driver's files go to WINDOWS_BUILD_DIR/e2e/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/windows}")
cli=$(realpath "${2:-build/release/src/quillan-cli}")
algorithm=${3:-15}
plain='今天下午三点见，不见不散。Meet at 3 pm.'
password='芝麻开门 sesame'

find_program() {
  local found
  found=$(find "$build" -name "$1" -type f -print -quit)
  [ -n "$found" ] || { echo "e2e: $1 is not in $build (build it first)" >&2; exit 2; }
  echo "$found"
}
quillan=$(find_program quillan.exe)
driver=$(find_program quillan_e2e_driver.exe)
[ -x "$cli" ] || { echo "e2e: no Linux quillan-cli at $cli" >&2; exit 2; }
for tool in Xvfb import wine; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing" >&2; exit 2; }
done

out="$build/e2e"
rm -rf "$out"
mkdir -p "$out"
# A wine prefix of its own, so that ending its wineserver ends nothing of another run's.
export QUILLAN_WINE_PREFIX_NAME="${QUILLAN_WINE_PREFIX_NAME:-e2e}"
. tools/wine_env.sh

xvfb_pid=""
quillan_pid=""
cleanup() {
  [ -n "$quillan_pid" ] && kill "$quillan_pid" 2>/dev/null || true
  quillan_wine_stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A screen of our own; Xvfb says which display it took.
display_file="$out/display"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$display_file")"
echo "e2e: Xvfb on $DISPLAY"
# A program that crashes ends with its exception code, instead of waiting in wine's crash
# dialog for a user who is not there. (Once the screen is there: the first wine program
# starts wine's desktop on it.)
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || true

start=$(date +%s)
wine "$quillan" >"$out/quillan.log" 2>&1 &
quillan_pid=$!

# The screenshot, when the driver has the window in the state worth seeing.
(
  for _ in $(seq 1200); do
    if [ -f "$out/ready_for_screenshot" ]; then
      import -window root "$out/shot.png"
      touch "$out/screenshot_taken"
      exit 0
    fi
    sleep 0.1
  done
) &
shooter_pid=$!

status=0
wine "$driver" "$algorithm" "$(winepath -w "$out")" | tr -d '\r' | tee "$out/driver.log" || status=1
grep -q "^all steps passed" "$out/driver.log" || status=1
kill "$shooter_pid" 2>/dev/null || true

# Escape ended the tool: the process goes too, with exit code 0.
quillan_status=timeout
for _ in $(seq 100); do
  if ! kill -0 "$quillan_pid" 2>/dev/null; then
    wait "$quillan_pid" && quillan_status=0 || quillan_status=$?
    break
  fi
  sleep 0.1
done
quillan_pid=""
if [ "$quillan_status" = 0 ]; then
  echo "ok: quillan.exe ended with exit code 0"
else
  echo "FAILED: quillan.exe did not end with exit code 0 ($quillan_status)"
  status=1
fi

# The close button ends the tool as well.
wine "$quillan" >>"$out/quillan.log" 2>&1 &
quillan_pid=$!
wine "$driver" close | tr -d '\r' | tee -a "$out/driver.log" | grep -q "^ok: Close closes" ||
  { echo "FAILED: the close button does not close the window"; status=1; }
close_status=timeout
for _ in $(seq 100); do
  if ! kill -0 "$quillan_pid" 2>/dev/null; then
    wait "$quillan_pid" && close_status=0 || close_status=$?
    break
  fi
  sleep 0.1
done
quillan_pid=""
if [ "$close_status" = 0 ]; then
  echo "ok: the close button ends quillan.exe with exit code 0"
else
  echo "FAILED: after the close button quillan.exe did not end with exit code 0 ($close_status)"
  status=1
fi

# The window follows its monitor's scale, to 150 % and back (wine has one scale for all, so the
# driver sends what Windows sends when the window moves to another monitor).
wine "$quillan" >>"$out/quillan.log" 2>&1 &
quillan_pid=$!
(
  for _ in $(seq 600); do
    if [ -f "$out/ready_for_scaled_screenshot" ]; then
      import -window root "$out/shot_150.png"
      touch "$out/scaled_screenshot_taken"
      exit 0
    fi
    sleep 0.1
  done
) &
shooter_pid=$!
scale_status=0
wine "$driver" scale "$(winepath -w "$out")" | tr -d '\r' | tee -a "$out/driver.log" || scale_status=1
kill "$shooter_pid" 2>/dev/null || true
[ "$scale_status" = 0 ] || { echo "FAILED: the window does not follow its monitor's scale"; status=1; }
scale_quillan_status=timeout
for _ in $(seq 100); do
  if ! kill -0 "$quillan_pid" 2>/dev/null; then
    wait "$quillan_pid" && scale_quillan_status=0 || scale_quillan_status=$?
    break
  fi
  sleep 0.1
done
quillan_pid=""
if [ "$scale_quillan_status" != 0 ]; then
  echo "FAILED: after the scale changes quillan.exe did not end with exit code 0 ($scale_quillan_status)"
  status=1
fi

# A close that comes while the tool is still building its window (the driver asks as soon as
# the window exists, or a moment later) ends it with exit code 0 every time.
wine "$driver" early-close "$(winepath -w "$quillan")" 9 >"$out/early_close.log" 2>&1 || true
tr -d '\r' <"$out/early_close.log" | tee -a "$out/driver.log" | grep -E "^(ok|FAILED):" ||
  echo "FAILED: no answer from the driver's early-close run"
grep -q "^ok: a close while quillan.exe starts" "$out/early_close.log" || status=1

# What the Windows tool copied decrypts with the Linux quillan-cli.
for mode in normal strong; do
  file="$out/cipher_$mode.txt"
  flags=()
  [ "$mode" = strong ] && flags=(--strong)
  if [ ! -s "$file" ]; then
    echo "FAILED: no $mode ciphertext was copied"
    status=1
    continue
  fi
  got=$(QUILLAN_PASSWORD="$password" "$cli" decrypt -a $((algorithm + 1)) "${flags[@]}" <"$file") || true
  if [ "$got" = "$plain" ]; then
    echo "ok: the Linux quillan-cli decrypts the $mode ciphertext copied on Windows"
  else
    echo "FAILED: the Linux quillan-cli decrypts the $mode ciphertext to: $got"
    status=1
  fi
  linux=$(printf '%s' "$plain" | QUILLAN_PASSWORD="$password" "$cli" encrypt -a $((algorithm + 1)) "${flags[@]}") || true
  if [ "$linux" = "$(cat "$file")" ]; then
    echo "ok: the Linux quillan-cli makes the same $mode ciphertext, byte for byte"
  else
    echo "FAILED: the Linux quillan-cli makes another $mode ciphertext"
    status=1
  fi
done

echo "e2e: $(( $(date +%s) - start )) s; screenshots: $out/shot.png, $out/shot_150.png"
[ "$status" = 0 ] && echo "e2e: passed" || echo "e2e: FAILED"
exit "$status"
