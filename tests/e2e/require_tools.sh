# Sourced by an end-to-end script before its checks:
#
#   source "$(dirname "$0")/require_tools.sh" TOOL...
#
# ends the script as skipped (status 77, which ctest reports as a skipped
# test) when a tool is missing, naming each one and the Debian package that
# brings it; scripts/install-deps installs them for `make test`.
declare -A tool_package=([python3]=python3 [rsvg-convert]=librsvg2-bin [groff]=groff-base
                         [lintian]=lintian [dpkg-buildpackage]=dpkg-dev [apt-get]=apt
                         [strace]=strace)
tools_missing=()
for tool in "$@"; do
  command -v "$tool" >/dev/null 2>&1 || tools_missing+=("$tool (${tool_package[$tool]:-no Debian package known})")
done
if [ ${#tools_missing[@]} -gt 0 ]; then
  tools_text=$(printf ', %s' "${tools_missing[@]}")
  echo "skipped: missing ${tools_text:2}"
  exit 77
fi
unset tool tools_missing
