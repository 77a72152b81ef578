#!/bin/sh
# Draws the sample photos that ship in Samples/ beside the program: small landscapes
# from seeded plasma and gradients with a few shapes, so that every run of this script
# writes the same pictures. Needs ImageMagick's convert; run from anywhere.
set -eu
cd "$(dirname "$0")"
mkdir -p Samples
rm -f Samples/*

# photo NAME SEED BACKGROUND SHAPES...: a 480 x 360 picture, blurred a little like a lens.
photo() {
    name=$1 seed=$2 background=$3
    shift 3
    convert -seed "$seed" -size 480x360 "$background" -blur 0x1.5 "$@" \
        -attenuate 0.3 +noise Uniform -strip -sampling-factor 2x2 -quality 72 "Samples/$name"
}

photo IMG_0101.JPG 11 gradient:'#f4a259-#5b3a8c' \
    -fill '#ffe27a' -draw 'circle 240,230 240,180' \
    -fill '#2e2a3a' -draw 'polygon 0,360 0,270 120,240 260,280 380,230 480,260 480,360'

photo IMG_0102.JPG 12 gradient:'#8fd3ff-#1d6fb8' \
    -fill '#2a7fb0' -draw 'rectangle 0,200 480,270' \
    -fill '#e9d3a0' -draw 'polygon 0,360 0,270 480,250 480,360' \
    -fill '#ffffff' -draw 'ellipse 110,70 50,16 0,360' -draw 'ellipse 330,50 40,12 0,360'

photo IMG_0103.JPG 13 plasma:'#3f8f3a-#a4d36b' \
    -fill '#e2384d' -draw 'circle 90,250 90,268' -draw 'circle 300,290 300,310' \
    -fill '#ffd23f' -draw 'circle 200,220 200,236' -draw 'circle 390,240 390,256' \
    -fill '#ffffff' -draw 'circle 150,320 150,334'

photo DSC_2041.jpg 14 gradient:'#0b1535-#2c3e70' \
    -fill '#f2f0d8' -draw 'circle 360,90 360,55' \
    -fill '#ffffff' -draw 'point 40,40' -draw 'point 120,80' -draw 'point 200,30' -draw 'point 90,150' \
    -draw 'point 260,120' -draw 'point 440,200' -draw 'point 30,220' \
    -fill '#10141f' -draw 'polygon 0,360 0,300 160,270 300,310 480,280 480,360'

photo DSC_2042.jpg 15 gradient:'#cfe8ff-#7fa7d0' \
    -fill '#5d6b7a' -draw 'polygon 0,300 110,120 200,260 300,90 420,280 480,220 480,360 0,360' \
    -fill '#f7fbff' -draw 'polygon 280,118 300,90 322,124 310,130 300,118 290,132' \
    -draw 'polygon 95,145 110,120 128,150 112,156'

photo party.jpg 16 plasma:'#ff7eb3-#7afcff' \
    -fill '#e63946' -draw 'ellipse 120,120 36,46 0,360' \
    -fill '#ffbe0b' -draw 'ellipse 240,100 36,46 0,360' \
    -fill '#3a86ff' -draw 'ellipse 360,130 36,46 0,360' \
    -stroke '#444444' -draw 'line 120,166 130,300' -draw 'line 240,146 235,300' -draw 'line 360,176 350,300'

photo IMG_0104.JPG 17 gradient:'#a8d8ea-#3d7ea6' \
    -fill '#2f5d50' -draw 'polygon 0,200 80,150 170,190 260,140 360,185 480,150 480,220 0,220' \
    -fill '#4f8fb8' -draw 'rectangle 0,220 480,360' \
    -fill '#2f5d5088' -draw 'polygon 0,220 80,270 170,240 260,290 360,245 480,280 480,220'

photo forest.jpg 18 plasma:'#1e4d2b-#6a9a4c' \
    -fill '#123820' -draw 'polygon 60,300 100,120 140,300' -draw 'polygon 180,310 230,90 280,310' \
    -draw 'polygon 320,300 360,140 400,300' \
    -fill '#5a3b1f' -draw 'rectangle 95,300 105,340' -draw 'rectangle 225,310 235,350' -draw 'rectangle 355,300 365,340'

photo desert.JPG 19 gradient:'#ffd89b-#f08a4b' \
    -fill '#d99a5b' -draw 'ellipse 120,360 260,110 180,360' \
    -fill '#c47f45' -draw 'ellipse 400,380 240,120 180,360' \
    -fill '#fff4c2' -draw 'circle 390,80 390,50'

photo snow.jpg 20 gradient:'#e8eef5-#b9c9da' \
    -fill '#ffffff' -draw 'polygon 0,360 0,260 150,230 320,270 480,240 480,360' \
    -fill '#3b5d3f' -draw 'polygon 360,250 390,140 420,250' -draw 'polygon 80,250 105,160 130,250' \
    -stroke '#8a9bb0' -fill '#ffffff' -draw 'circle 240,300 240,330' -draw 'circle 240,245 240,265' \
    -stroke none -fill '#222222' -draw 'circle 234,240 234,242' -draw 'circle 246,240 246,242'
