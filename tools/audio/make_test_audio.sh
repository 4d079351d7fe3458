#!/bin/sh
# Writes the recordings that the audio tests and benchmarks play into OUT_DIR.
#   make_test_audio.sh OUT_DIR
# Everything is synthesised with sox at 44.1 kHz, the headless mixer's rate, so that
# lengths are whole numbers of frames. Nothing here is recorded from anywhere else.
set -eu
out=$1
# A recording renamed or dropped since the last run must not linger among the assets.
rm -rf "$out/sounds"
mkdir -p "$out/sounds/0" "$out/sounds/1" "$out/sounds/7" "$out/sounds/extra"
tone() {  # dest seconds channels
  sox -q -n -r 44100 -c "$3" "$1" synth "$2" sine 440 vol 0.5
}
tone "$out/tone_2s.ogg" 2.0 1
tone "$out/stereo_1s.ogg" 1.0 2
# A three-second line: a rising sweep with a tremolo, like a sentence's intonation.
sox -q -n -r 44100 -c 1 "$out/line_3s.ogg" synth 3.0 sine 300-500 vol 0.5 tremolo 4 60
tone "$out/click.ogg" 0.1 1
# Shorter than one frame.
tone "$out/tiny.ogg" 0.01 1
# Cut inside the Vorbis headers, as a download that stopped early leaves it.
head -c 600 "$out/tone_2s.ogg" > "$out/truncated.ogg"
# Cut in the middle of the audio: the headers are whole, part of the samples are there.
# Noise compresses badly, so the headers are a small part of the file.
sox -q -n -r 44100 -c 1 "$out/noise_2s.ogg" synth 2.0 whitenoise vol 0.3
size=$(wc -c < "$out/noise_2s.ogg")
head -c $((size / 2)) "$out/noise_2s.ogg" > "$out/half.ogg"
rm "$out/noise_2s.ogg"
# A real sound file, but WAV, under an .ogg name; and an empty one.
sox -q -n -r 44100 -c 1 -t wav "$out/not_vorbis.ogg" synth 0.5 sine 440
: > "$out/empty.ogg"

# A sound folder: groups 0, 1 and 7, one undecodable asset, one top-level asset.
tone "$out/sounds/0/snd_click.ogg" 0.5 1
for n in 1 2 3; do tone "$out/sounds/0/snd_short_50_cup$n.ogg" 0.$n 1; done
tone "$out/sounds/0/snd_loop.ogg" 0.25 1
tone "$out/sounds/1/snd_jingle.ogg" 1.0 2
tone "$out/sounds/1/snd_music_bg.ogg" 1.5 1
tone "$out/sounds/7/snd_far.ogg" 0.2 1
cp "$out/not_vorbis.ogg" "$out/sounds/7/snd_broken.ogg"
tone "$out/sounds/snd_top.ogg" 0.2 1
# Not sounds of the table: a folder that is no group number, a file that is no OGG.
tone "$out/sounds/extra/snd_ignored.ogg" 0.2 1
echo "not a sound" > "$out/sounds/0/readme.txt"
