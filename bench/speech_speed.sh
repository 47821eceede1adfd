#!/bin/bash
# The listening recording slowed to 0.75 times by Sonic and by SoundTouch, each written down
# by the speech recogniser of tests/recording_words.sh: how many words come out wrong, against
# the recording at its own speed.
#   bench/speech_speed.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build=${1:?usage: speech_speed.sh BUILD_DIR [SOURCE_DIR]}
source_dir=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
recording=$source_dir/data/poslech/audio.mp3
transcript=$source_dir/data/texty/Listening/ListeningText.txt
model=/usr/share/pocketsphinx/model/en-us
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_speech_speed" "$recording" "$work"
sox "$recording" "$work/original.wav"
for take in original sonic soundtouch; do
    sox "$work/$take.wav" -r 16000 -c 1 -b 16 "$work/$take-16k.wav"
    pocketsphinx_continuous -infile "$work/$take-16k.wav" \
        -hmm "$model/en-us" -lm "$model/en-us.lm.bin" -dict "$model/cmudict-en-us.dict" \
        -logfn /dev/null > "$work/$take-heard.txt"
    printf '%-11s recogniser: ' "$take"
    python3 "$source_dir/tests/wordrate.py" "$transcript" "$work/$take-heard.txt" 100 | tail -1
done
