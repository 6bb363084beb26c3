#!/usr/bin/python3
"""How long the tool's window takes for each of its actions on long texts, beside quillan-cli
doing the same work on the same text in the same run.

The real quillan program runs on a desktop without a screen (tests/gui/xvfb_session.py gives
it Xvfb, a session bus and the accessibility bus) and is driven as a user drives it: texts
come and go through the real clipboard (xclip), the toolbar is pressed with real clicks
(xdotool), and what the boxes hold is read through the accessibility bus. An action counts
from the click until its result shows in the box and the program answers again at once (the
work that showing the result starts, laying the text out for example, is part of it).

    tests/gui/xvfb_session.py -- bench/window_bench.py [--sizes KB,...] QUILLAN QUILLAN_CLI

Prints one table row per size and action: the text's size, its code list's length, the
window's time, quillan-cli's time for the same work, their ratio, and whether the window met
the goal (at most twice quillan-cli's time plus 0.3 s). --check makes the exit status say
whether every row met it; without it the table is only measured. Every result is also checked
against quillan-cli's, so a wrong result stops the bench.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "gui"))
try:
    import desktop  # noqa: E402
except ImportError as missing:  # python3-pyatspi (tools/dev.sh installs it)
    print("skipped: %s" % missing, file=sys.stderr)
    sys.exit(77)

PASSWORD = "sesame 芝麻"
ALGORITHM_ITEM = "算法_Rijndael_AES"
ALGORITHM = "aes"
TOOLBAR = "工具条1"
COPIED = "加密内容已复制到粘贴板！"
# A Chinese text as an article is: common characters, punctuation, now and then a line break.
SAMPLE = ("今天下午三点在老地方见面，带上那份文件。我们讨论一下明年的计划和预算，"
          "还有新来的同事怎么安排。天气预报说会下雨，记得带伞！\n")
GOAL_FACTOR = 2.0
GOAL_OFFSET = 0.3
# The program answers again at once: this many probes in a row, each answered within
# PROBE_FAST seconds.
PROBE_FAST = 0.05
PROBES_IN_A_ROW = 3
ACTION_TIMEOUT = 600.0


def make_text(kilobytes):
    """A text of about `kilobytes` KiB in GBK (two bytes a Chinese character)."""
    wanted = kilobytes * 1024
    unit = len(SAMPLE.encode("gbk")) + SAMPLE.count("\n")  # line breaks become "\r\n"
    return SAMPLE * max(1, wanted // unit)


class Cli:
    def __init__(self, program):
        self.program = program

    def run(self, text, *args):
        """quillan-cli's output for the text, and its wall time."""
        env = dict(os.environ, QUILLAN_PASSWORD=PASSWORD)
        start = time.monotonic()
        done = subprocess.run([self.program] + list(args), input=text.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                              check=False, timeout=ACTION_TIMEOUT)
        elapsed = time.monotonic() - start
        if done.returncode != 0:
            raise AssertionError("quillan-cli %s: exit %d: %s" % (
                " ".join(args), done.returncode, done.stderr.decode(errors="replace")))
        output = done.stdout.decode()
        return (output[:-1] if output.endswith("\n") else output), elapsed


class Window:
    """One run of the quillan program, as the accessibility bus shows it."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.app = desktop.Application(self.process.pid, timeout=30)
        self.frame = self.app.find("Quillan", "frame")
        self.origin = desktop.extents(self.frame)[:2]
        self.toolbar = self.app.find(TOOLBAR, "tool bar", within=self.frame)
        self.input = self.app.find("编辑框原文", "text", within=self.frame)
        self.result = self.app.find("编辑框密文", "text", within=self.frame)
        self.buttons = {}
        self.rest_pointer()

    def rest_pointer(self):
        desktop.move_pointer(self.origin[0] + 20, self.origin[1] + 95)

    def button(self, name):
        if name not in self.buttons:
            self.buttons[name] = self.app.find(name, "toggle button", within=self.toolbar)
        return self.buttons[name]

    def press(self, name):
        desktop.press_with_click(self.button(name))

    def set_password(self):
        box = self.app.find("编辑框密码", "password text", within=self.frame)
        desktop.click(*desktop.center(box))
        desktop.wait_until(lambda: desktop.has_focus(box), what="the focus in the password box")
        for attempt in (1, 2):
            desktop.press_keys("ctrl+a", "Delete")
            desktop.type_text(PASSWORD)
            try:
                desktop.wait_until(lambda: desktop.text_of(box) == "*" * len(PASSWORD),
                                   what="the password typed", timeout=10 / attempt)
                break
            except desktop.DesktopError:
                if attempt == 2:
                    raise
        self.rest_pointer()

    def choose_algorithm(self):
        combo = self.app.find("组合框算法", "combo box", within=self.frame)
        desktop.click(*desktop.center(combo))
        cell = self.app.find(ALGORITHM_ITEM, "table cell", within=combo)
        desktop.click(*desktop.center(cell))
        desktop.wait_until(lambda: not desktop.is_showing(cell), what="the list to close")
        self.rest_pointer()

    def count(self, box):
        return box.queryText().characterCount

    def wait_idle(self, since):
        """Waits until the program answers at once; the time from `since` until it first did."""
        fast = 0
        answered_at = time.monotonic()
        while fast < PROBES_IN_A_ROW:
            asked = time.monotonic()
            self.count(self.result)
            answered = time.monotonic()
            if answered - asked <= PROBE_FAST:
                if fast == 0:
                    answered_at = asked
                fast += 1
            else:
                fast = 0
            time.sleep(0.01)
            if answered - since > ACTION_TIMEOUT:
                raise desktop.DesktopError("the program stays busy")
        return answered_at - since

    def timed(self, button, condition, what):
        """Presses the button and times it until `condition` holds and the program is idle."""
        start = time.monotonic()
        self.press(button)
        desktop.wait_until(condition, timeout=ACTION_TIMEOUT, what=what, interval=0.02)
        elapsed = self.wait_idle(start)
        self.rest_pointer()
        return elapsed

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        complaints = [line for line in self.process.stderr.read().decode(errors="replace")
                      .splitlines() if "-CRITICAL" in line or "-WARNING" in line]
        self.process.stderr.close()
        return complaints


def text_of_box(box, expected_length, exact):
    """The box's text when it has the expected length; read whole only when `exact`."""
    text = box.queryText()
    if text.characterCount != expected_length:
        return None
    if exact:
        return text.getText(0, expected_length)
    # A long text is checked at its ends and in the middle.
    return "".join(text.getText(at, min(at + 64, expected_length))
                   for at in (0, expected_length // 2, max(0, expected_length - 64)))


def sample_of(text, exact):
    if exact:
        return text
    n = len(text)
    return "".join(text[at:min(at + 64, n)] for at in (0, n // 2, max(0, n - 64)))


def bench_size(args, cli, kilobytes, clipboard):
    text = make_text(kilobytes)
    exact = len(text) <= 20000
    # The boxes hold line breaks as "\r\n"; quillan-cli gets them so.
    boxed = text.replace("\n", "\r\n")
    cipher, cli_encrypt = cli.run(boxed, "encrypt", "-a", ALGORITHM)
    decrypted, cli_decrypt = cli.run(cipher, "decrypt", "-a", ALGORITHM)
    strong, cli_strong = cli.run(boxed, "encrypt", "-a", ALGORITHM, "--strong")
    if decrypted.replace("\r\n", "\n") != text:
        raise AssertionError("quillan-cli does not decrypt its own ciphertext")
    rows = []
    window = Window(args.quillan)
    try:
        window.set_password()
        window.choose_algorithm()

        def shows(box, wanted):
            sample = sample_of(wanted, exact)
            return lambda: text_of_box(box, len(wanted), exact) == sample

        clipboard.set_text(text)
        rows.append(("paste text", window.timed(
            "粘贴", lambda: shows(window.input, text)() and window.count(window.result) == 0,
            "the pasted text"), cli_encrypt))
        rows.append(("encrypt", window.timed("加密", shows(window.result, cipher),
                                             "the code list"), cli_encrypt))
        rows.append(("copy", window.timed("复制", lambda: window.app.find(role="alert"),
                                          "the copy notice"), cli_encrypt))
        alert = window.app.find(role="alert")
        desktop.press_with_click(window.app.find("确定", "push button", within=alert))
        desktop.wait_until(lambda: not desktop.x_windows("^提示信息$", window.process.pid),
                           what="the notice to close")
        window.rest_pointer()
        copied = clipboard.text()
        if copied != cipher:
            raise AssertionError("the clipboard does not hold the code list (%d characters "
                                 "instead of %d)" % (len(copied or ""), len(cipher)))
        rows.append(("paste code list", window.timed(
            "粘贴", lambda: shows(window.input, cipher)() and window.count(window.result) == 0,
            "the pasted code list"), cli_decrypt))
        rows.append(("decrypt", window.timed("解密", shows(window.result, text),
                                             "the decrypted text"), cli_decrypt))
        # Strengthened: the text goes back into the input box, then 加强 and 加密.
        clipboard.set_text(text)
        window.press("粘贴")
        desktop.wait_until(shows(window.input, text), timeout=ACTION_TIMEOUT,
                           what="the text pasted again")
        window.wait_idle(time.monotonic())
        window.press("加强")
        desktop.wait_until(lambda: window.button("加强").getState().contains(
            desktop.pyatspi.STATE_CHECKED), what="加强 pressed")
        window.rest_pointer()
        rows.append(("strengthen", window.timed("加密", shows(window.result, strong),
                                                "the strengthened ciphertext"), cli_strong))
    finally:
        complaints = window.close()
        clipboard.close()
    if complaints:
        raise AssertionError("GTK complained:\n" + "\n".join(complaints))
    return len(text.encode("gbk")) + text.count("\n"), len(cipher), rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", default="10,50,200,500,1024",
                        help="text sizes in KiB, comma-separated")
    parser.add_argument("--check", action="store_true",
                        help="exit with 1 when a row misses the goal")
    parser.add_argument("quillan")
    parser.add_argument("quillan_cli")
    args = parser.parse_args()
    cli = Cli(args.quillan_cli)
    clipboard = desktop.Clipboard()
    print("| text | code list | action | window | quillan-cli | ratio | goal |")
    print("|---|---|---|---|---|---|---|")
    missed = 0
    per_megabyte = []
    for kilobytes in [int(size) for size in args.sizes.split(",")]:
        size, code_list, rows = bench_size(args, cli, kilobytes, clipboard)
        for action, window_time, cli_time in rows:
            met = window_time <= GOAL_FACTOR * cli_time + GOAL_OFFSET
            missed += 0 if met else 1
            print("| %d KB | %.2f M | %s | %.2f s | %.2f s | %.1f | %s |" % (
                size // 1024, code_list / 1e6, action, window_time, cli_time,
                window_time / max(cli_time, 1e-3), "met" if met else "MISSED"), flush=True)
        total = sum(row[1] for row in rows)
        per_megabyte.append((size, total / (size / 2 ** 20)))
    print()
    print("all actions per MiB of text: " + ", ".join(
        "%d KB: %.2f s" % (size // 1024, seconds) for size, seconds in per_megabyte))
    print("%d of %d rows met the goal" % (len(per_megabyte) * 6 - missed, len(per_megabyte) * 6))
    return 1 if args.check and missed else 0


if __name__ == "__main__":
    sys.exit(main())
