#!/bin/sh
# Packs the game's .deb from the build tree with cpack and checks it as a
# Debian packager would: lintian reports no error and no warning, the game
# is in /usr/games with its manual page, and the developers' tools are not
# in the player's package.
#
#   lintian_test.sh BUILD_DIR
set -eu
build=$1
for tool in lintian dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: lintian test needs $tool, which is not installed"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
set -- "$scratch"/*.deb
[ -f "$1" ] || { echo "FAIL: cpack made no .deb"; exit 1; }
deb=$1
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$scratch/files"
for f in ./usr/games/pomuru ./usr/share/man/man6/pomuru.6.gz ./usr/share/doc/pomuru/copyright \
         ./usr/share/doc/pomuru/changelog.gz ./usr/share/applications/org.pomuru.Pomuru.desktop; do
  grep -qxF "$f" "$scratch/files" || { echo "FAIL: $f is not in the package"; exit 1; }
done
if grep -E '^\./usr/bin/|pomuru-(sim|bench)' "$scratch/files"; then
  echo "FAIL: the package holds programs besides the game (above)"
  exit 1
fi

echo "lintian $(lintian --version | sed 's/^[^0-9]*//'):"
status=0
# Every tag is shown, informational ones too; errors and warnings fail.
lintian --display-info --fail-on error,warning "$deb" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reports errors or warnings (above)"
  exit 1
fi
echo "PASS: lintian reports no error and no warning"
