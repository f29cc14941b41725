#!/usr/bin/env bash
# Packs an already built build folder's .deb with CPack and checks what it holds and declares (lintian
# errors fail). The install itself (a DESTDIR tree, the validators, the installed binary run from `/`)
# is the ctest test Install.DestdirTreeRunsFromRoot. Usage: scripts/package_check.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
