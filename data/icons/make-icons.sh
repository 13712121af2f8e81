#!/bin/sh
# Draws the program icon, a Windows 95 style boot disk with a settings
# gear, at 32 and 48 pixels. Drawn pixel for pixel at each size (no scaling,
# no antialiasing) so that both stay crisp. Needs ImageMagick's convert.
# The other sizes are rendered from the scalable tarvik95.svg, the same
# drawing, with rsvg-convert (package librsvg2-bin).
set -eu
cd "$(dirname "$0")"

# size, then the disk's corners and parts, then the gear's centre, tooth
# reach, tooth width and radii of wheel and hub.
icon() {
    size=$1 out=$2
    body=$3 shutter=$4 slot=$5 label=$6 line1=$7 line2=$8
    gx=$9 gy=${10} reach=${11} tooth=${12} wheel=${13} hub=${14}
    teeth=""
    for angle in 0 45 90 135; do
        teeth="$teeth $(awk -v x="$gx" -v y="$gy" -v r="$reach" -v a="$angle" 'BEGIN {
            c = cos(a * 3.14159265 / 180); s = sin(a * 3.14159265 / 180);
            printf "line %d,%d %d,%d", x - r * c + 0.5, y - r * s + 0.5, x + r * c + 0.5, y + r * s + 0.5 }')"
    done
    convert -size "${size}x${size}" xc:none +antialias \
        -fill '#000080' -stroke black -strokewidth 1 -draw "polygon $body" \
        -fill '#C0C0C0' -draw "rectangle $shutter" \
        -fill '#000080' -stroke '#000080' -draw "rectangle $slot" \
        -fill white -stroke black -draw "rectangle $label" \
        -stroke '#808080' -draw "line $line1" -draw "line $line2" \
        -fill none -stroke black -strokewidth $((tooth + 2)) -draw "$teeth" \
        -stroke '#C0C0C0' -strokewidth "$tooth" -draw "$teeth" \
        -fill '#C0C0C0' -stroke black -strokewidth 1 -draw "circle $gx,$gy $((gx + wheel)),$gy" \
        -fill '#008080' -draw "circle $gx,$gy $((gx + hub)),$gy" \
        -strip "PNG32:$out"
}

icon 48 tarvik95-48.png "3,3 40,3 44,7 44,44 3,44" "13,3 34,17" "27,6 30,14" "8,24 39,44" \
    "11,29 27,29" "11,33 24,33" 35 35 10 4 7 3
icon 32 tarvik95-32.png "2,2 27,2 29,4 29,29 2,29" "9,2 22,11" "18,4 20,9" "5,16 26,29" \
    "7,19 17,19" "7,22 15,22" 23 23 7 3 5 2

for size in 16 22 24 64 128 256; do
    rsvg-convert -w "$size" -h "$size" tarvik95.svg -o "tarvik95-$size.png"
done
