#!/usr/bin/env bash
# Checks what Windows reads from pelmor.exe without running it: the version
# information (file and product version, description, product name, the
# licence's copyright line) and the manifest (well-formed; Common Controls 6;
# per-monitor-v2 density; UTF-8 as the active code page; Windows 7 to 11).
#
#   check_resources.sh PELMOR.exe VERSION LICENSE
set -euo pipefail
if (($# != 3)); then
  echo "usage: check_resources.sh PELMOR.exe VERSION LICENSE" >&2
  exit 2
fi
exe=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_resources: FAIL: $*" >&2
  exit 1
}

# The version resource: fixed numbers, then strings in UTF-16, each aligned
# to two bytes, so that read as UTF-16 the strings come out whole.
wrestool --extract --raw --type=16 "$exe" >"$work/version.bin"
[[ -s "$work/version.bin" ]] || fail "no version information"
iconv -f UTF-16LE -t UTF-8 -c "$work/version.bin" | tr '\0' '\n' >"$work/version.txt"
# A string's key ends its line (the sizes before it read as characters); its
# value is the next line with anything on it.
value_of() {
  awk -v key="$1" 'found && NF { print; exit } substr($0, length($0) - length(key) + 1) == key { found = 1 }' \
    "$work/version.txt"
}
IFS=. read -r major minor patch _ <<<"$version.0.0"
quad="$major.$minor.${patch:-0}.0"
copyright=$(grep -m1 '^Copyright ' "$3")
[[ $(value_of FileVersion) == "$quad" ]] || fail "FileVersion is '$(value_of FileVersion)', not $quad"
[[ $(value_of ProductVersion) == "$version" ]] || fail "ProductVersion is '$(value_of ProductVersion)'"
[[ $(value_of ProductName) == Pelmor ]] || fail "ProductName is '$(value_of ProductName)'"
[[ $(value_of FileDescription) == Pelmor ]] || fail "FileDescription is '$(value_of FileDescription)'"
[[ $(value_of LegalCopyright) == "$copyright" ]] || fail "LegalCopyright is '$(value_of LegalCopyright)'"
[[ $(value_of OriginalFilename) == pelmor.exe ]] || fail "OriginalFilename is '$(value_of OriginalFilename)'"
# The fixed part: its signature, then the file version as two 32-bit
# numbers, major and minor in the first.
fixed=$(od -An -tx4 -v "$work/version.bin" | tr -s ' \n' ' ')
expected=$(printf 'feef04bd 00010000 %04x%04x %04x0000' "$major" "$minor" "${patch:-0}")
[[ "$fixed" == *"$expected"* ]] || fail "the fixed file version is not $quad"

wrestool --extract --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
xmllint --noout "$work/manifest.xml" || fail "the manifest is no well-formed XML"
query() {
  xmllint --xpath "$1" "$work/manifest.xml" 2>/dev/null || true
}
[[ $(query "count(//*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity'][@name='Microsoft.Windows.Common-Controls'][@version='6.0.0.0'][@publicKeyToken='6595b64144ccf1df'])") == 1 ]] ||
  fail "the manifest names no Common Controls 6"
[[ $(query "string(//*[local-name()='dpiAwareness'])") == "PerMonitorV2, PerMonitor" ]] ||
  fail "the manifest asks for no per-monitor-v2 density"
[[ $(query "string(//*[local-name()='activeCodePage'])") == UTF-8 ]] || fail "the manifest sets no UTF-8 code page"
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
  1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  [[ $(query "count(//*[local-name()='supportedOS'][@Id='{$os}'])") == 1 ]] || fail "the manifest lacks supportedOS {$os}"
done
[[ $(query "string(//*[local-name()='assembly']/*[local-name()='assemblyIdentity']/@version)") == "$quad" ]] ||
  fail "the manifest's own version is not $quad"
echo "check_resources: version $quad, Pelmor, '$copyright'; manifest with Common Controls 6, PerMonitorV2, UTF-8, Windows 7 to 11"
