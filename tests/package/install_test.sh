#!/usr/bin/env bash
# The Debian package as a user gets it: installed with apt, used from the installed paths,
# removed without a trace.
#   tests/package/install_test.sh PACKAGE.deb
# Needs root (or sudo), apt, and the checkers that tools/dev.sh package installs:
# desktop-file-validate, appstreamcli, man, bash-completion.
set -euo pipefail

deb=$(realpath "$1")
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
scratch=$(mktemp -d)
installed=0
cleanup() {
  # A failed check does not leave the package on the machine.
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q quillan >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), version $version"
echo "depends: $depends"
# The dependencies come from dpkg-shlibdeps, from what the programs link.
for library in libc6 libgtk-3-0 libgmp10 zlib1g libstdc++6; do
  [[ ",$depends" == *", $library"* || ",$depends" == *",$library"* ]] ||
    fail "Depends lacks $library"
done

if dpkg-query -W -f='${Status}' quillan 2>/dev/null | grep -q "install ok installed"; then
  echo "quillan was installed already; purging it first"
  $sudo apt-get purge -y -q quillan >/dev/null
fi

# Minimal systems (Debian's slim images) tell dpkg to leave manual pages out; the test wants
# to see the package's own.
apt_options=()
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  apt_options+=(-o "DPkg::Options::=--path-include=/usr/share/man/man1/quillan*")
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${apt_options[@]}" "$deb" \
  >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt-get install failed"; }
installed=1
dpkg-query -L quillan >"$scratch/listed"
for path in /usr/bin/quillan /usr/bin/quillan-cli /usr/share/applications/quillan.desktop \
    /usr/share/icons/hicolor/32x32/apps/quillan.png \
    /usr/share/icons/hicolor/scalable/apps/quillan.svg \
    /usr/share/man/man1/quillan-cli.1.gz /usr/share/man/man1/quillan.1.gz \
    /usr/share/bash-completion/completions/quillan-cli \
    /usr/share/metainfo/org.quillan.Quillan.metainfo.xml /usr/share/doc/quillan/copyright; do
  grep -qx "$path" "$scratch/listed" || fail "the package does not hold $path"
  [ -f "$path" ] || fail "$path was not installed"
done

# One version everywhere: the package, both programs, the desktop entry.
[ "$(/usr/bin/quillan-cli --version)" = "quillan-cli $version" ] ||
  fail "quillan-cli --version says '$(/usr/bin/quillan-cli --version)', the package $version"
[ "$(/usr/bin/quillan --version)" = "quillan $version" ] || fail "quillan --version differs"
grep -qx "X-Quillan-Version=$version" /usr/share/applications/quillan.desktop ||
  fail "the desktop entry does not carry version $version"

/usr/bin/quillan-cli selftest >"$scratch/selftest" || { cat "$scratch/selftest"; fail "selftest"; }
echo "selftest: $(grep -c '^ok' "$scratch/selftest") known-answer classes pass"

# A multi-line Chinese text through both modes, from the installed program.
printf '第一行：明天见\n第二行  with ASCII\n\n' >"$scratch/plain.txt"
# decrypt ends its text with one line break of its own.
{ cat "$scratch/plain.txt"; printf '\n'; } >"$scratch/expected.txt"
for mode in normal strong; do
  options=(-a aes)
  [ "$mode" = strong ] && options+=(--strong)
  QUILLAN_PASSWORD="芝麻 sesame" /usr/bin/quillan-cli encrypt "${options[@]}" \
    <"$scratch/plain.txt" >"$scratch/cipher.txt"
  QUILLAN_PASSWORD="芝麻 sesame" /usr/bin/quillan-cli decrypt "${options[@]}" \
    <"$scratch/cipher.txt" >"$scratch/decrypted.txt"
  cmp -s "$scratch/expected.txt" "$scratch/decrypted.txt" || fail "round trip ($mode mode)"
done
echo "round trip: normal and strengthened"

desktop-file-validate /usr/share/applications/quillan.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.quillan.Quillan.metainfo.xml >/dev/null ||
  { appstreamcli validate --no-net --explain /usr/share/metainfo/*.metainfo.xml; fail "metainfo"; }

# man finds both pages, and groff has nothing to say about them.
for page in quillan-cli quillan; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page"
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
MANWIDTH=80 LC_ALL=C.UTF-8 man -E UTF-8 quillan-cli 2>/dev/null | grep -q -- "--newlines crlf|keep" ||
  fail "man quillan-cli does not show the page"

# The completion as bash-completion loads it on first use, driven as a shell drives it on Tab.
cat >"$scratch/complete.bash" <<'EOF'
source /usr/share/bash-completion/bash_completion
_completion_loader quillan-cli
complete -p quillan-cli >/dev/null || exit 10
complete_words() {  # complete_words WORD... (the last is the one being completed)
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _quillan_cli quillan-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "${COMPREPLY[*]}"
}
[ "$(complete_words quillan-cli encr)" = "encrypt" ] || exit 11
[ "$(complete_words quillan-cli decrypt -a twof)" = "twofish" ] || exit 12
[ "$(complete_words quillan-cli hash -t SHA5)" = "sha512" ] || exit 13
EOF
bash --norc --noprofile "$scratch/complete.bash" || fail "bash completion (step $?)"
echo "completion: commands and algorithm names"

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q quillan >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt-get purge failed"; }
installed=0
if dpkg-query -W -f='${Status}' quillan 2>/dev/null | grep -q "ok installed\|config-files"; then
  fail "quillan is still known to dpkg: $(dpkg-query -W -f='${Status}' quillan)"
fi
[ -z "$(dpkg-query -L quillan 2>/dev/null)" ] || fail "dpkg still lists files of quillan"
left=0
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$scratch/listed"
[ -e /usr/share/doc/quillan ] && { echo "left behind: /usr/share/doc/quillan" >&2; left=1; }
[ "$left" -eq 0 ] || fail "files were left behind"
echo "purged: none of its $(wc -l <"$scratch/listed") paths is left"
echo "package test passed"
