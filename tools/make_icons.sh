#!/bin/sh
# Makes the desktop icons from the examinee picture, scaled without
# smoothing so the pixel art stays crisp at every size.
set -eu
cd "$(dirname "$0")/.."
source=assets/pictures/player.xpm
for size in 16 32 48 64 128 256; do
  dir=assets/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  convert "$source" -filter point -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:$dir/org.pomuru.Pomuru.png"
done
