#!/usr/bin/env bash
# Prints a new identifier for a UniqueID data asset (32 lower-case hexadecimal digits), or, given
# the path of a data asset, writes a UniqueID asset there with a new identifier. An existing
# file is replaced only when it is a UniqueID asset. HOTEL=path uses another build.
#   tools/generate-guid.sh
#   tools/generate-guid.sh assets/data/HotelID.json
set -euo pipefail
hotel=${HOTEL:-$(dirname "$0")/../build/release/hotel}
guid=$("$hotel" --generate-guid)
if [ $# -eq 0 ]; then
  echo "$guid"
  exit 0
fi
file=$1
if [ -e "$file" ] && ! grep -q '"type": *"Core::DataAssets::UniqueID"' "$file"; then
  echo "$file exists and is not a UniqueID asset; left as it is" >&2
  exit 1
fi
printf '{"type": "Core::DataAssets::UniqueID", "fields": {"_guid": "%s"}}\n' "$guid" >"$file"
echo "$file: $guid"
