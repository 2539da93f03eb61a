#!/usr/bin/env bash
# Plays the sample game on its development channel with one of these SDK scripts:
#   samples/demo/scripts/play.sh BUILD_DIR SCRIPT [quarle play options...]
# An editor run reads the bundles and the hot-fix assembly from the development folders beside
# its working folder (../Product/AssetBundles, ../Product/ILR); this lays them out in a
# temporary folder from BUILD_DIR's packed sample and runs there, with its own data folder.
# Pictures a script saves by a relative path land in the folder play.sh was started from.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
script=$2
caller=$(pwd)
[ -f "$script" ] || script="$here/$script"
shift 2
run=$(mktemp -d "${TMPDIR:-/tmp}/quarle-sdk.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/bin" "$run/Product/AssetBundles"
cp -r "$build/demo-game/StreamingAssets/Android" "$run/Product/AssetBundles/Android"
cp -r "$build/Product/ILR" "$run/Product/ILR"
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
cd "$run/bin"
status=0
"$build/app/quarle" play --game "$build/demo-game" --data "$run/data" --editor --fps 100 \
  --script "$script" "$@" || status=$?
(cd "$run/bin" && find . -name '*.png' -exec cp --parents {} "$caller" \;)
exit "$status"
