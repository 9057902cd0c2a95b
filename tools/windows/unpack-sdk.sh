#!/bin/sh
# Unpacks the Windows SDK archive (velk-win-sdk.tar.xz) into a folder of its own, once: the
# folder keeps the archive's checksum, and is unpacked afresh only when the archive changed.
#   unpack-sdk.sh ARCHIVE FOLDER
set -eu
[ $# -eq 2 ] || { echo "Uso: $0 ARCHIVO CARPETA" >&2; exit 2; }
archive=$1
folder=$2
if [ ! -f "$archive" ]; then
  echo "No está el SDK de Windows: falta $archive (véase packaging/windows/README.md)." >&2
  exit 1
fi
sum=$(sha256sum "$archive" | cut -d' ' -f1)
[ "$(cat "$folder/.archive-sha256" 2>/dev/null)" = "$sum" ] && exit 0
echo "Unpacking $archive into $folder"
rm -rf "$folder"
mkdir -p "$folder"
tar -C "$folder" --strip-components=1 -xJf "$archive"
[ -f "$folder/toolchain-mingw64.cmake" ] || { echo "$archive holds no toolchain-mingw64.cmake" >&2; exit 1; }
echo "$sum" > "$folder/.archive-sha256"
