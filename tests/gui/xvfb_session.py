#!/usr/bin/python3
"""Runs a command on a desktop of its own that has no screen: a fresh Xvfb server on a free
display, a private D-Bus session bus and the accessibility bus (AT-SPI), so that GTK programs
show up to assistive technology and can be driven by real X input. Ends exactly what it
started, and returns the command's exit status.

    xvfb_session.py [--screen WxHxD] -- COMMAND [ARG...]

Every process of the session carries a marker in its environment; the accessibility
registry is re-parented away from us, so the marker is how it is found at the end.
"""

import argparse
import os
import shutil
import secrets
import select
import signal
import subprocess
import sys
import tempfile
import time

MARKER = "QUILLAN_GUI_SESSION"
START_TIMEOUT = 20.0
# What the session and the helpers need (tools/dev.sh installs them). Without them the
# session reports "skipped" (exit status 77) rather than a failure of the program under test.
REQUIRED = ["Xvfb", "dbus-launch", "dbus-send", "/usr/libexec/at-spi-bus-launcher", "xdotool",
            "xclip", "import"]
SKIPPED = 77


class SessionError(RuntimeError):
    pass


def read_display_number(read_end, process, timeout):
    """Xvfb writes the display number it took to the -displayfd descriptor once it is ready."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise SessionError("Xvfb did not report its display within %.0f s" % timeout)
        if process.poll() is not None:
            raise SessionError("Xvfb ended at start (exit status %s)" % process.returncode)
        ready, _, _ = select.select([read_end], [], [], min(left, 0.2))
        if ready:
            chunk = os.read(read_end, 64)
            if not chunk:
                raise SessionError("Xvfb closed its display descriptor without a number")
            data += chunk
    return int(data.strip())


def parse_shell_assignments(output):
    values = {}
    for line in output.splitlines():
        line = line.strip().rstrip(";")
        if "=" not in line or line.startswith("export"):
            continue
        name, value = line.split("=", 1)
        values[name] = value.strip("'\"")
    return values


def wait_for_accessibility_bus(env, timeout):
    deadline = time.monotonic() + timeout
    command = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
               "/org/a11y/bus", "org.a11y.Bus.GetAddress"]
    while time.monotonic() < deadline:
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=False)
        if done.returncode == 0 and b"unix:" in done.stdout:
            return
        time.sleep(0.1)
    raise SessionError("the accessibility bus (org.a11y.Bus) did not come up within %.0f s"
                       % timeout)


def marked_processes(token):
    """Processes whose environment carries this session's marker."""
    needle = ("%s=%s" % (MARKER, token)).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if needle in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie of ours counts as gone.
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def end_processes(pids, grace=3.0):
    pids = [pid for pid in pids if alive(pid)]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(alive(pid) for pid in pids):
        time.sleep(0.05)
    for pid in pids:
        if alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class Session:
    def __init__(self, screen):
        self.screen = screen
        self.token = secrets.token_hex(8)
        self.env = dict(os.environ, **{MARKER: self.token})
        self.started = []  # Popen objects, in start order
        self.dbus_pid = None
        self.log = tempfile.TemporaryFile()

    def start(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), env=self.env, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=self.log)
        os.close(write_end)
        self.started.append(xvfb)
        try:
            display = read_display_number(read_end, xvfb, START_TIMEOUT)
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":%d" % display
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "XAUTHORITY", "GTK_MODULES", "NO_AT_BRIDGE"):
            self.env.pop(name, None)

        launched = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.env,
                                  stdout=subprocess.PIPE, stderr=self.log, check=False,
                                  timeout=START_TIMEOUT)
        values = parse_shell_assignments(launched.stdout.decode())
        if launched.returncode != 0 or "DBUS_SESSION_BUS_ADDRESS" not in values:
            raise SessionError("dbus-launch did not start a session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = values["DBUS_SESSION_BUS_ADDRESS"]
        self.dbus_pid = int(values.get("DBUS_SESSION_BUS_PID", "0")) or None

        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=self.env, stdin=subprocess.DEVNULL, stdout=self.log,
                                    stderr=self.log)
        self.started.append(launcher)
        wait_for_accessibility_bus(self.env, START_TIMEOUT)

    def stop(self):
        # What runs on the session's buses and display first, the display last.
        xvfb = self.started[0] if self.started else None
        helpers = [process.pid for process in self.started[1:]]
        marked = [pid for pid in marked_processes(self.token)
                  if xvfb is None or pid != xvfb.pid]
        end_processes(marked + helpers + ([self.dbus_pid] if self.dbus_pid else []))
        for process in self.started[1:]:
            process.poll()
        if xvfb is not None:
            end_processes([xvfb.pid])
            xvfb.wait()
        leftover = [pid for pid in marked_processes(self.token) if alive(pid)]
        end_processes(leftover, grace=0.5)

    def dump_log(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--screen", default="1280x1024x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    missing = [tool for tool in REQUIRED if shutil.which(tool) is None]
    if missing:
        print("xvfb_session: skipped, not installed: %s" % ", ".join(missing), file=sys.stderr)
        return SKIPPED

    session = Session(args.screen)
    # A test runner that gives up on us sends SIGTERM: clean up all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    status = 1
    try:
        session.start()
        status = subprocess.run(command, env=session.env, check=False).returncode
    except SessionError as error:
        print("xvfb_session: %s\n%s" % (error, session.dump_log()), file=sys.stderr)
        status = 1
    except KeyboardInterrupt:
        status = 130
    finally:
        session.stop()
    return status


if __name__ == "__main__":
    sys.exit(main())
