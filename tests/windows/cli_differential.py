#!/usr/bin/env python3
"""quillan-cli.exe under wine held to the Linux quillan-cli.

Random cases of every command run on both programs with the same arguments, standard input,
password source and files; their standard output, exit code and written files must be the
same bytes. Then the other direction: what each side encrypted (encrypt, encodebin, zip,
encodefile) is decrypted by both, and all must agree. A few runs start the Windows program
straight from wine (its own command line, environment and pipes, Chinese included), and the
password prompt is driven on a terminal: the Linux program on a pseudo-terminal, the Windows
one in wine's console on a pseudo-terminal, typed text and password in Chinese.

Most runs go through cli_batch_runner.exe, which starts quillan-cli.exe many times inside one
wine session (a wine start costs most of a second).

    tests/windows/cli_differential.py --linux build/release/src/quillan-cli \\
        --exe build/windows/src/quillan-cli.exe [--cases N] [--seed S]

The wine environment comes from tools/wine_env.sh unless WINEPREFIX is set already.
Exit status 0 when every comparison agrees.
"""

import argparse
import hashlib
import os
import pty
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

ALGORITHMS = ["blowfish", "cast128", "cast256", "des", "3des", "ice", "thinice", "ice2", "idea",
              "mars", "misty1", "rc2", "rc4", "rc5", "rc6", "rijndael", "serpent", "tea",
              "twofish", "gost"]
DIGESTS = ["haval", "md4", "md5", "ripemd128", "ripemd160", "sha1", "sha256", "sha384", "sha512",
           "tiger", "crc32"]
# Characters outside GBK (code page 936).
NOT_GBK = ["\U0001F600", "\u0E01", "\u20AC\u0E02", "\U00020000"]


def gbk_chinese(rng):
    while True:
        try:
            return bytes([rng.randint(0xB0, 0xF7), rng.randint(0xA1, 0xFE)]).decode("gbk")
        except UnicodeDecodeError:
            pass


def random_text(rng, length):
    parts = []
    for _ in range(length):
        r = rng.random()
        if r < 0.35:
            parts.append(gbk_chinese(rng))
        elif r < 0.45:
            parts.append(rng.choice([" ", "  ", "\n", "\r\n", "\t", "\uff0c", "\u3002"]))
        else:
            parts.append(chr(rng.randint(0x21, 0x7E)))
    return "".join(parts)


def random_bytes(rng, n):
    return bytes(rng.getrandbits(8) for _ in range(n))


def algorithm_name(rng):
    i = rng.randrange(len(ALGORITHMS))
    r = rng.random()
    if r < 0.25:
        return str(i + 1)
    name = ALGORITHMS[i]
    if name == "rijndael" and rng.random() < 0.5:
        name = "aes"
    return name.upper() if r < 0.4 else name


def digest_name(rng):
    i = rng.randrange(len(DIGESTS))
    return str(21 + i) if rng.random() < 0.3 else DIGESTS[i]


def is_probable_prime(n, rng):
    if n < 4:
        return n in (2, 3)
    if n % 2 == 0:
        return False
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for _ in range(24):
        x = pow(rng.randrange(2, n - 1), d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def rsa_key(rng, bits):
    e = 65537
    while True:
        p, q = (rng.getrandbits(bits // 2) | (3 << (bits // 2 - 2)) | 1 for _ in range(2))
        if p != q and is_probable_prime(p, rng) and is_probable_prime(q, rng):
            phi = (p - 1) * (q - 1)
            if phi % e:
                return e, pow(e, -1, phi), p * q


class Run:
    """One command line with its input. Arguments may name files: "{files}" is the shared
    folder of inputs, "{side}" each program's own folder (written files)."""

    def __init__(self, args, stdin=b"", mode="file", password=None, outputs=(), errors=False):
        self.args = args
        self.errors = errors  # whether standard error must be the same too
        self.stdin = stdin
        self.mode = mode  # "file": a regular file; "pipe"
        self.password = password  # QUILLAN_PASSWORD, or None for unset
        self.outputs = list(outputs)  # file names in {side} to compare
        self.result = {}  # side -> (code, stdout, stderr, {name: bytes or None})
        self.role = "plain"  # in the other direction: "tampered" for a changed signed text
        self.label = " ".join(args[:3])


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class Differential:
    def __init__(self, options):
        self.o = options
        self.rng = random.Random(options.seed)
        self.work = Path(tempfile.mkdtemp(prefix="quillan-cli-diff-"))
        self.files = self.work / "files"
        self.files.mkdir()
        self.sides = {"linux": self.work / "linux", "windows": self.work / "windows"}
        for d in self.sides.values():
            d.mkdir()
        self.counter = 0
        self.compared = 0
        self.mismatches = []
        self.runner = None

    # Files shared by both sides.
    def shared_file(self, content, stem="f"):
        self.counter += 1
        path = self.files / f"{stem}{self.counter}"
        path.write_bytes(content)
        return path

    def arg_path(self, path):
        return "{files}/" + path.name

    def password_source(self, password):
        """Arguments and environment that give password: a file (with one line break or
        none) or the environment."""
        if self.rng.random() < 0.5:
            ending = self.rng.choice([b"", b"\n", b"\r\n"])
            path = self.shared_file(password.encode("utf-8") + ending, "password")
            return ["--password-file", self.arg_path(path)], None
        return [], password

    def expand(self, arg, side):
        for key, folder in (("{files}", self.files), ("{side}", self.sides[side])):
            if key in arg:
                path = arg.replace(key, str(folder))
                return windows_path(path) if side == "windows" else path
        return arg

    # ---- the cases -----------------------------------------------------------------------
    def text_case(self):
        rng = self.rng
        alg = algorithm_name(rng)
        charset = rng.choice(["cp936", "cp936", "raw"])
        text = random_text(rng, rng.choice([0, 1, 5, 30, 200]))
        stdin = text.encode("gbk" if charset == "raw" else "utf-8")
        if rng.random() < 0.3:
            stdin += rng.choice([b"\n", b"\r\n", b"\n\n"])
        password = random_text(rng, rng.randint(1, 12)).replace("\n", "").replace("\r", "") or "p"
        args = ["encrypt", "-a", alg, "--charset", charset]
        if rng.random() < 0.5:
            args.append("--strong")
        if rng.random() < 0.3:
            args += ["--newlines", rng.choice(["crlf", "keep"])]
        extra, env = self.password_source(password)
        run = Run(args + extra, stdin, rng.choice(["file", "pipe"]), env)
        decrypt_args = ["decrypt"] + (args + extra)[1:]
        return [run], ("decrypt", decrypt_args, env)

    def decrypt_noise_case(self):
        rng = self.rng
        alg = algorithm_name(rng)
        kind = rng.random()
        if kind < 0.4:
            stdin = ", ".join(str(rng.randint(0, 255)) for _ in range(rng.randint(1, 40))).encode()
        elif kind < 0.7:
            stdin = random_text(rng, rng.randint(1, 40)).encode("utf-8")
        else:
            stdin = random_bytes(rng, rng.randint(1, 40))
        args = ["decrypt", "-a", alg] + (["--strong"] if rng.random() < 0.5 else [])
        extra, env = self.password_source(random_text(rng, 4).strip() or "pw")
        return [Run(args + extra, stdin, rng.choice(["file", "pipe"]), env)], None

    def bin_case(self):
        rng = self.rng
        alg = algorithm_name(rng)
        data = random_bytes(rng, rng.choice([0, 1, 7, 8, 100, 4097, 70000]))
        key = random_text(rng, rng.randint(1, 10)).replace("\n", "") or "k"
        if rng.random() < 0.5:
            key_args = ["-k", key]
        else:
            key_args = ["--key-file", self.arg_path(self.shared_file(key.encode() + b"\n", "key"))]
        run = Run(["encodebin", "-a", alg] + key_args, data, rng.choice(["file", "pipe"]))
        return [run], ("decodebin", ["decodebin", "-a", alg] + key_args, None)

    def decodebin_noise_case(self):
        rng = self.rng
        data = rng.choice([random_bytes(rng, 30), b"QUJDREVGR0g=", b"!!!!", b"",
                           random_text(rng, 10).encode("utf-8")])
        return [Run(["decodebin", "-a", algorithm_name(rng), "-k", "key"], data,
                    rng.choice(["file", "pipe"]))], None

    def hash_case(self):
        rng = self.rng
        data = random_bytes(rng, rng.choice([0, 3, 64, 1000, 100000]))
        if rng.random() < 0.3:
            name = rng.choice(["data", "\u6587\u4ef6 data", "d"]) + str(self.counter)
            self.counter += 1
            path = self.files / name
            path.write_bytes(data)
            return [Run(["hash", "-t", digest_name(rng), "{files}/" + name])], None
        return [Run(["hash", "-t", digest_name(rng)], data, rng.choice(["file", "pipe"]))], None

    def base64_case(self):
        rng = self.rng
        if rng.random() < 0.5:
            data = random_bytes(rng, rng.choice([0, 1, 2, 3, 57, 1000, 70000]))
            return [Run(["base64"], data, rng.choice(["file", "pipe"]))], None
        import base64
        text = base64.b64encode(random_bytes(rng, rng.randint(0, 3000)))
        if rng.random() < 0.3:
            text = b"\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))
        if rng.random() < 0.2:
            text += rng.choice([b"\n", b"*", b" junk", "\u5bc6".encode("utf-8"), b"\x00"])
        return [Run(["base64", "-d"], text, rng.choice(["file", "pipe"]))], None

    def zip_case(self):
        rng = self.rng
        data = rng.choice([random_bytes(rng, rng.randint(0, 5000)),
                           random_text(rng, 300).encode("utf-8") * 3])
        return [Run(["zip"], data, rng.choice(["file", "pipe"]))], ("unzip", ["unzip"], None)

    def file_case(self):
        rng = self.rng
        alg = algorithm_name(rng)
        data = random_bytes(rng, rng.choice([0, 1, 15, 4096, 65537]))
        name = rng.choice(["plain", "\u660e\u6587 file", "p"]) + str(self.counter)
        self.counter += 1
        (self.files / name).write_bytes(data)
        key = random_text(rng, rng.randint(1, 8)).replace("\n", "") or "k"
        out = f"enc{self.counter}"
        run = Run(["encodefile", "-a", alg, "-k", key, "{files}/" + name, "{side}/" + out],
                  outputs=[out])
        return [run], ("decodefile", ["decodefile", "-a", alg, "-k", key], out)

    def rsa_case(self):
        rng = self.rng
        e, d, n = self.rsa
        data = random_bytes(rng, rng.randint(0, 60))
        sign = Run(["sign", "-d", format(d, "X"), "-n", format(n, "X")], data)
        return [sign], ("verify", data, (e, n))

    def number_case(self):
        rng = self.rng
        if rng.random() < 0.5:
            number = str(rng.getrandbits(rng.choice([8, 64, 300, 2000])))
            if rng.random() < 0.15:
                number = rng.choice(["-" + number, "12x", "", "\u4e00\u4e8c", number + " "])
            return [Run(["int2hex", number])], None
        number = format(rng.getrandbits(rng.choice([8, 64, 300, 2000])), rng.choice(["x", "X"]))
        if rng.random() < 0.15:
            number = rng.choice(["0x" + number, "g1", "", number + "\u00e9"])
        return [Run(["hex2int", number])], None

    def error_case(self):
        rng = self.rng
        pick = rng.randrange(7)
        if pick == 0:  # a text that GBK cannot hold
            text = random_text(rng, 5) + rng.choice(NOT_GBK) + random_text(rng, 5)
            return [Run(["encrypt", "-a", algorithm_name(rng)], text.encode("utf-8"),
                        password="pw", errors=True)], None
        if pick == 1:  # not UTF-8 at all
            not_utf8 = b"ab\xff\xfe" + random_bytes(rng, 4)
            return [Run(["encrypt", "-a", algorithm_name(rng)], not_utf8,
                        password="pw", errors=True)], None
        if pick == 2:  # a password that GBK cannot hold
            return [Run(["encrypt", "-a", "aes"], b"text", password="p" + rng.choice(NOT_GBK),
                        errors=True)], None
        if pick == 3:  # no password source and no terminal
            return [Run(["decrypt", "-a", algorithm_name(rng)], b"1, 2, 3", errors=True)], None
        if pick == 4:
            return [Run([rng.choice(["encrypt", "decrypt"]), "-a",
                         rng.choice(["nosuch", "0", "21", "aes256"])], b"x", password="pw",
                        errors=True)], None
        if pick == 5:
            command = rng.choice(["frobnicate", "hash"])
            return [Run([command, "-t", "sha3"], b"x", errors=True)], None
        return [Run(["encrypt", "-a", "des"], b"with a NUL\x00inside", password="pw",
                    errors=True)], None

    def make_cases(self, count):
        kinds = [(self.text_case, 6), (self.decrypt_noise_case, 1), (self.bin_case, 3),
                 (self.decodebin_noise_case, 1), (self.hash_case, 2), (self.base64_case, 2),
                 (self.zip_case, 1), (self.file_case, 2), (self.rsa_case, 1),
                 (self.number_case, 1), (self.error_case, 2)]
        population = [k for k, w in kinds for _ in range(w)]
        runs, follow = [], []
        # Every algorithm and digest at least once, in both modes, before the random ones.
        for alg in ALGORITHMS:
            extra, env = self.password_source("\u5bc6\u7801 pw")
            text = "\u4e2d\u6587 text \u6d4b\u8bd5\nline 2".encode("utf-8")
            for strong in (False, True):
                a = ["encrypt", "-a", alg] + (["--strong"] if strong else []) + extra
                runs.append(Run(a, text, "pipe" if strong else "file", env))
                follow.append((runs[-1], ("decrypt", ["decrypt"] + a[1:], env)))
        for digest in DIGESTS:
            runs.append(Run(["hash", "-t", digest], b"abc" * 1000, "pipe"))
        # The long inputs that decode in pieces, the pipe's copy kept in a temporary file.
        import base64
        big = base64.b64encode(random_bytes(self.rng, 1_200_000))
        runs.append(Run(["base64", "-d"], big, "pipe"))
        runs.append(Run(["base64", "-d"], big, "file"))
        runs.append(Run(["base64", "-d"], big[:-8] + b"\x00" + big[-7:], "pipe"))
        # Every other command at least once.
        for make in (self.bin_case, self.zip_case, self.file_case, self.rsa_case):
            made, then = make()
            runs += made
            follow.append((made[0], then))
        runs.append(Run(["base64"], bytes(range(256)) * 3, "pipe"))
        runs.append(Run(["int2hex", "123456789012345678901234567890"]))
        runs.append(Run(["hex2int", "DEADbeef0123456789"]))
        runs.append(Run(["selftest"]))
        runs.append(Run(["--help"]))
        runs.append(Run(["--version"]))
        runs.append(Run(["encrypt", "--help"]))
        for _ in range(count):
            made, then = self.rng.choice(population)()
            runs += made
            if then:
                follow.append((made[0], then))
        return runs, follow

    # ---- running -------------------------------------------------------------------------
    def run_linux(self, runs, tag):
        folder = self.sides["linux"]
        for i, run in enumerate(runs):
            stdin_path = self.work / f"{tag}-{i}.in"
            stdin_path.write_bytes(run.stdin)
            env = dict(os.environ)
            env.pop("QUILLAN_PASSWORD", None)
            if run.password is not None:
                env["QUILLAN_PASSWORD"] = run.password
            args = [self.o.linux] + [self.expand(a, "linux") for a in run.args]
            with open(stdin_path, "rb") as f:
                # A session of its own: no terminal to ask a password on.
                p = subprocess.run(args, stdin=f if run.mode == "file" else None,
                                   input=run.stdin if run.mode == "pipe" else None,
                                   capture_output=True, env=env, start_new_session=True)
            files = {}
            for name in run.outputs:
                path = folder / name
                files[name] = path.read_bytes() if path.exists() else None
            run.result["linux"] = (p.returncode, p.stdout, p.stderr, files)

    def run_windows(self, runs, tag):
        folder = self.sides["windows"]
        lines = []
        for i, run in enumerate(runs):
            stdin_path = self.work / f"{tag}-{i}.in"
            stdin_path.write_bytes(run.stdin)
            fields = [run.mode, windows_path(stdin_path),
                      windows_path(self.work / f"{tag}-{i}.wout"),
                      windows_path(self.work / f"{tag}-{i}.werr")]
            hexed = [f.encode("utf-8").hex() for f in fields]
            hexed.append("-" if run.password is None else run.password.encode("utf-8").hex())
            hexed += [self.expand(a, "windows").encode("utf-8").hex() for a in run.args]
            lines.append("\t".join(hexed))
        listing = self.work / f"{tag}.list"
        listing.write_text("\n".join(lines) + "\n")
        results = self.work / f"{tag}.results"
        subprocess.run(["wine", str(self.runner), windows_path(self.o.exe), windows_path(listing),
                        windows_path(results)], check=True, stdin=subprocess.DEVNULL)
        codes = [int(x) for x in results.read_text().split()]
        if len(codes) != len(runs):
            sys.exit(f"the batch runner answered {len(codes)} of {len(runs)} runs")
        for i, run in enumerate(runs):
            files = {}
            for name in run.outputs:
                path = folder / name
                files[name] = path.read_bytes() if path.exists() else None
            run.result["windows"] = (codes[i] % 256, (self.work / f"{tag}-{i}.wout").read_bytes(),
                                     (self.work / f"{tag}-{i}.werr").read_bytes(), files)

    def compare(self, runs, what):
        for run in runs:
            self.compared += 1
            lc, lo, le, lf = run.result["linux"]
            wc, wo, we, wf = run.result["windows"]
            if (lc, lo, lf) != (wc, wo, wf) or (run.errors and le != we):
                self.mismatches.append((what, run, lc, wc, lo, wo, le, we))

    def follow_ups(self, follow):
        """Each side's ciphertext decrypted by both sides."""
        runs, groups = [], []
        for source, (kind, data, extra) in follow:
            group = []
            for origin in ("linux", "windows"):
                code, out, _, files = source.result[origin]
                if code != 0:
                    continue
                if kind == "decrypt":
                    group.append(Run(data, out, source.mode, extra))
                elif kind in ("decodebin", "unzip"):
                    group.append(Run(data, out, source.mode))
                elif kind == "verify":
                    e, n = extra
                    signature = out.strip().decode("ascii", "replace")
                    group.append(Run(["verify", "-e", format(e, "X"), "-n", format(n, "X"), "-S",
                                      signature], source.stdin))
                    tampered = source.stdin + b"!"
                    group.append(Run(["verify", "-e", format(e, "X"), "-n", format(n, "X"), "-S",
                                      signature], tampered))
                    group[-1].role = "tampered"
                elif kind == "decodefile":
                    name = self.shared_file(files[extra] or b"", "cipher-" + origin).name
                    self.counter += 1
                    out_name = f"dec{self.counter}"
                    group.append(Run(data + ["{files}/" + name, "{side}/" + out_name],
                                     outputs=[out_name]))
            runs += group
            groups.append(group)
        return runs, groups

    def direct_runs(self):
        """The Windows program started by wine itself: command line, environment and pipes as
        wine hands them over, Chinese included."""
        cases = [
            (["encrypt", "-a", "aes"], "\u4e2d\u6587\u5bc6\u6587 text\n".encode(), "\u5bc6\u7801"),
            (["encrypt", "-a", "twofish", "--strong"], "\u6d4b\u8bd5  \n".encode(),
             "pw \u53e3\u4ee4"),
            (["encodebin", "-a", "idea", "-k", "\u94a5\u5319 key"], bytes(range(256)), None),
            (["hex2int", "\u00e9"], b"", None),
            (["encrypt", "-a", "gost"], "\U0001F600".encode(), "pw"),
        ]
        for args, stdin, password in cases:
            env = dict(os.environ)
            env.pop("QUILLAN_PASSWORD", None)
            if password is not None:
                env["QUILLAN_PASSWORD"] = password
            lp = subprocess.run([self.o.linux] + args, input=stdin, capture_output=True, env=env,
                                start_new_session=True)
            wp = subprocess.run(["wine", self.o.exe] + args, input=stdin, capture_output=True,
                                env=env, start_new_session=True)
            self.compared += 1
            if (lp.returncode, lp.stdout, lp.stderr) != (wp.returncode % 256, wp.stdout, wp.stderr):
                run = Run(args, stdin)
                self.mismatches.append(("direct", run, lp.returncode, wp.returncode % 256,
                                        lp.stdout, wp.stdout, lp.stderr, wp.stderr))

    # ---- the prompt on a terminal --------------------------------------------------------
    @staticmethod
    def on_terminal(argv, steps, env_extra=None, stdin_path=None, wait_raw=False):
        """Runs argv on a new pseudo-terminal (standard input too, unless stdin_path): writes
        each step's bytes once the terminal has shown its cue (None: at once). With wait_raw,
        first waits until the program has put the terminal in raw mode (wine's console reads
        the terminal only then). Returns what the terminal showed and the exit code."""
        env = dict(os.environ)
        env.pop("QUILLAN_PASSWORD", None)
        env.update(env_extra or {})
        pid, fd = pty.fork()
        if pid == 0:
            if stdin_path is not None:
                os.dup2(os.open(stdin_path, os.O_RDONLY), 0)
            os.execvpe(argv[0], argv, env)
        shown = b""
        steps = list(steps)
        deadline = time.time() + 60
        while time.time() < deadline:
            if steps and (steps[0][0] is None or steps[0][0] in shown):
                ready = not wait_raw or not termios.tcgetattr(fd)[3] & termios.ICANON
                if ready:
                    time.sleep(0.2)
                    os.write(fd, steps.pop(0)[1])
            r, _, _ = select.select([fd], [], [], 0.1)
            if r:
                try:
                    chunk = os.read(fd, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                shown += chunk
        else:
            os.kill(pid, 9)
        _, status = os.waitpid(pid, 0)
        return shown, os.waitstatus_to_exitcode(status)

    def prompt_runs(self):
        """The password asked on a terminal without echo. Linux: quillan-cli on a terminal,
        the text typed there too, the ciphertext held to the Windows program's with the same
        password from the environment. Windows: wine's console cannot end typed input (it
        drops Ctrl+Z), so the program's prompt is driven on its own (prompt_probe.exe, the same
        source), and the decrypted Chinese text is shown on the console."""
        text = "\u4e2d\u6587 typed on the terminal"
        password = "\u53e3\u4ee4 secret"
        ansi = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")

        out, code = self.on_terminal([self.o.linux, "encrypt", "-a", "serpent"],
                                     [(None, text.encode() + b"\n\x04"),
                                      (b"Password", password.encode() + b"\n")])
        clean = ansi.sub(b"", out).replace(b"\r", b"")
        found = re.findall(rb"\d+(?:, \d+)+", clean)
        linux_ct = found[-1] + b"\n" if found else b""
        windows = subprocess.run(["wine", self.o.exe, "encrypt", "-a", "serpent"],
                                 input=text.encode() + b"\n", capture_output=True,
                                 env=dict(os.environ, QUILLAN_PASSWORD=password))
        self.compared += 1
        if code != 0 or not linux_ct or linux_ct != windows.stdout or password.encode() in clean:
            self.mismatches.append(("prompt on a Linux terminal", Run(["encrypt"]), code,
                                    windows.returncode, linux_ct, windows.stdout,
                                    clean[-300:], windows.stderr))

        for typed in (password, "", "\U0001F600 \u00e9\u00e8 x"):
            out, code = self.on_terminal(["wine", str(self.prompt_probe)],
                                         [(b"Password", typed.encode() + b"\r")], wait_raw=True)
            # (wine's console draws some spaces as cursor moves)
            clean = ansi.sub(b"", out).replace(b" ", b"")
            expected = b"read=[" + typed.encode().hex().encode() + b"]result=0"
            self.compared += 1
            echoed = typed and typed.replace(" ", "").encode() in clean
            if code != 0 or expected not in clean or echoed:
                self.mismatches.append(("prompt in the Windows console", Run([typed]), 0, code,
                                        expected, clean[-300:], b"", b""))

        if linux_ct:
            cipher = self.work / "console.in"
            cipher.write_bytes(linux_ct)
            out, code = self.on_terminal(["wine", self.o.exe, "decrypt", "-a", "serpent"], [],
                                         {"QUILLAN_PASSWORD": password}, stdin_path=str(cipher))
            clean = ansi.sub(b"", out)
            self.compared += 1
            if code != 0 or text.encode() not in clean:
                self.mismatches.append(("text on the Windows console", Run(["decrypt"]), 0, code,
                                        text.encode(), clean[-300:], b"", b""))

    def timing(self, what):
        now = time.time()
        if self.o.verbose:
            print(f"  {what}: {now - self.last:.1f} s")
        self.last = now

    # ---- the whole run -------------------------------------------------------------------
    def build_helpers(self):
        """The batch runner and the prompt probe, cross-compiled once and kept under
        build/wine while their sources stay the same."""
        compile_exe = ["x86_64-w64-mingw32-g++-posix", "-std=c++20", "-O1", "-municode", "-static",
                       "-I", str(ROOT / "src")]
        helpers = {
            "runner": ["tests/windows/cli_batch_runner.cc"],
            "prompt_probe": ["tests/windows/prompt_probe.cc",
                             "src/platform/win32/os_secret_input.cc"],
        }
        cache = ROOT / "build/wine/cli-differential"
        cache.mkdir(parents=True, exist_ok=True)
        for name, sources in helpers.items():
            digest = hashlib.sha256(" ".join(compile_exe).encode())
            for header in ("src/platform/os/console_text.h", "src/platform/os/secret_input.h"):
                digest.update((ROOT / header).read_bytes())
            for source in sources:
                digest.update((ROOT / source).read_bytes())
            exe = cache / f"{name}-{digest.hexdigest()[:16]}.exe"
            if not exe.exists():
                partial = exe.with_suffix(".part")
                paths = [str(ROOT / source) for source in sources]
                subprocess.run(compile_exe + paths + ["-o", str(partial)], check=True)
                partial.rename(exe)
            setattr(self, name, exe)

    def main(self):
        start = self.last = time.time()
        self.build_helpers()
        self.timing("helpers built")
        self.rsa = rsa_key(self.rng, 512)
        runs, follow = self.make_cases(self.o.cases)
        self.run_linux(runs, "a")
        self.timing("linux runs")
        self.run_windows(runs, "a")
        self.timing("windows runs")
        self.compare(runs, "same case")
        cross, groups = self.follow_ups(follow)
        self.run_linux(cross, "b")
        self.run_windows(cross, "b")
        self.compare(cross, "other direction")
        # Every decryption of either side's ciphertext by either side gives one result (file
        # contents compared, whatever their names).
        for group in groups:
            for role in ("plain", "tampered"):
                results = set()
                for run in group:
                    if run.role != role:
                        continue
                    for side in ("linux", "windows"):
                        code, out, _, files = run.result[side]
                        results.add((code, out, tuple(files.values())))
                if len(results) > 1:
                    self.compared += 1
                    self.mismatches.append(("both directions", group[0], None, None, b"", b"",
                                            repr(sorted(results, key=repr))[:400].encode(), b""))
        cross_count = len(cross)
        self.timing("the other direction")
        self.direct_runs()
        self.timing("started by wine")
        if not self.o.no_prompt:
            self.prompt_runs()
            self.timing("on a terminal")
        for what, run, lc, wc, lo, wo, le, we in self.mismatches[:20]:
            print(f"MISMATCH ({what}): {run.args!r} stdin={run.stdin[:60]!r} mode={run.mode}")
            print(f"  linux   exit {lc}: {lo[:200]!r} {le[:200]!r}")
            print(f"  windows exit {wc}: {wo[:200]!r} {we[:200]!r}")
        print(f"{len(runs)} runs of {self.o.cases} random cases and the fixed ones, "
              f"{cross_count} decryptions in the other direction, {self.compared} comparisons, "
              f"{len(self.mismatches)} mismatches, {time.time() - start:.0f} s "
              f"(seed {self.o.seed})")
        if not self.mismatches and not self.o.keep:
            shutil.rmtree(self.work)
        else:
            print(f"files kept in {self.work}")
        return 1 if self.mismatches else 0


def wine_environment():
    """The variables of tools/wine_env.sh, which makes the locale and prefix if missing."""
    script = ROOT / "tools/wine_env.sh"
    out = subprocess.run(["bash", "-c", f'. "{script}" >&2 && env -0'], check=True,
                         capture_output=True).stdout
    for entry in out.split(b"\0"):
        if b"=" in entry:
            key, value = entry.split(b"=", 1)
            os.environb[key] = value


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--linux", default=str(ROOT / "build/release/src/quillan-cli"))
    parser.add_argument("--exe", default=str(ROOT / "build/windows/src/quillan-cli.exe"))
    parser.add_argument("--cases", type=int, default=100)
    parser.add_argument("--seed", type=int, default=20240518)
    parser.add_argument("--no-prompt", action="store_true",
                        help="leave out the runs on a pseudo-terminal")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--verbose", action="store_true", help="the time of each step")
    options = parser.parse_args()
    options.linux = str(Path(options.linux).resolve())
    options.exe = str(Path(options.exe).resolve())
    own_wine = "WINEPREFIX" not in os.environ
    if own_wine:
        os.environ.setdefault("QUILLAN_WINE_PREFIX_NAME", "cli-differential")
        wine_environment()
    try:
        return Differential(options).main()
    finally:
        if own_wine:
            subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
