#!/usr/bin/env bash
# Installs an already built build folder into a temporary prefix, runs the installed padshelf from `/`
# on its bundled catalogue, validates the desktop entry and metainfo, then packs the .deb with CPack
# and checks what it holds and declares (lintian errors fail). Usage: scripts/package_check.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
app_id=io.github.padshelf.Padshelf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/padshelf bin/padshelf-check share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/128x128/apps/$app_id.png \
  share/man/man1/padshelf.1.gz share/man/man1/padshelf-check.1.gz; do
  [ -e "$prefix/$f" ] || { echo "package: $f is missing from the installed prefix" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

cat >"$work/menu.script" <<'SCRIPT'
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 45
SCRIPT
(cd / && env -u PADSHELF_ASSETS XDG_CACHE_HOME="$work/cache" "$prefix/bin/padshelf" --headless --online \
  --data-dir "$work/data" --script "$work/menu.script" >"$work/run.log" 2>&1) ||
  { cat "$work/run.log" >&2; echo "package: the installed padshelf did not show its catalogue" >&2; exit 1; }
"$prefix/bin/padshelf" --version

(cd "$build" && rm -f padshelf_*.deb && cpack -G DEB >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; echo "package: cpack -G DEB failed" >&2; exit 1; }
deb=$(ls "$build"/padshelf_*.deb)
contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/bin/padshelf\( \|$\)' <<<"$contents" ||
  { echo "package: $deb does not hold usr/bin/padshelf" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2\.0-0' <<<"$depends" ||
  { echo "package: $deb does not depend on SDL2 (Depends: $depends)" >&2; exit 1; }
grep -q 'libcurl4' <<<"$depends" ||
  { echo "package: $deb does not depend on libcurl, which the app opens at run time (Depends: $depends)" >&2; exit 1; }
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
echo "package: $(basename "$deb") holds usr/bin/padshelf; Depends: $depends"
