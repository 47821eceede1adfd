#!/bin/bash
# soravin-check --timings on the sample recording and on the sample transcript read by
# espeak-ng at several speeds (a man's voice for the first speaker, a woman's for the second,
# each sentence a part of its own followed by a pause), against exact timings from the lengths
# of the parts: how many sentences start within 0.5 s of the exact start, and the time taken
# as a share of the recording's length. Timings on a busy machine vary; the counts do not.
#   bench/timings_voices.sh BUILD_DIR [SOURCE_DIR] [WORDS_PER_MINUTE...]
set -euo pipefail
build=${1:?usage: timings_voices.sh BUILD_DIR [SOURCE_DIR] [WORDS_PER_MINUTE...]}
source_dir=${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
shift $(($# < 2 ? $# : 2))
speeds=("$@")
((${#speeds[@]})) || speeds=(160 190 220)
check=$(cd "$build" && pwd)/soravin-check
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=22050

iconv -f CP1250 -t UTF-8 "$source_dir/data/texty/Listening/ListeningText.txt" | tr -d '\r' \
    > "$work/transcript.txt"

# speak <words a minute> <mp3> <vtt>
speak() {
    local speed=$1 mp3=$2 vtt=$3 at line text voice part=0 samples pad
    local -A voice_of=()
    local voices=(en-us+m3 en-us+f2)
    at=$((rate * 4 / 10))
    sox -n -r "$rate" -c 1 -b 16 "$work/lead.wav" trim 0s "${at}s"
    : > "$work/cues.txt"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        voice=${voices[0]}
        text=$line
        if [[ $line =~ ^([A-Z][A-Z\ ]*[A-Z]):[[:space:]]*(.*)$ ]]; then
            [ -n "${voice_of[${BASH_REMATCH[1]}]+set}" ] ||
                voice_of[${BASH_REMATCH[1]}]=${voices[${#voice_of[@]} % 2]}
            voice=${voice_of[${BASH_REMATCH[1]}]}
            text=${BASH_REMATCH[2]}
        fi
        mapfile -t sentences < <(printf '%s\n' "$text" | sed 's/\([.?!]\) \+/\1\n/g')
        for ((i = 0; i < ${#sentences[@]}; i++)); do
            [ -n "${sentences[i]}" ] || continue
            pad=0.25
            ((i + 1 < ${#sentences[@]})) || pad=0.8
            espeak-ng -v "$voice" -s "$speed" -w "$work/raw.wav" "${sentences[i]}"
            printf -v out '%s/part%04d.wav' "$work" "$part"
            sox "$work/raw.wav" -r "$rate" -c 1 -b 16 "$out"
            samples=$(soxi -s "$out")
            printf '%d %d %s\n' "$at" $((at + samples)) "${sentences[i]}" >> "$work/cues.txt"
            sox "$out" "$out.padded.wav" pad 0 "$pad"
            mv "$out.padded.wav" "$out"
            at=$((at + $(soxi -s "$out")))
            part=$((part + 1))
        done
    done < "$work/transcript.txt"
    sox "$work/lead.wav" "$work"/part*.wav "$work/all.wav"
    sox "$work/all.wav" "$mp3"
    rm -f "$work"/part*.wav
    awk -v r="$rate" '
        function stamp(s,   ms) {
            ms = int(s * 1000 / r + 0.5)
            return sprintf("%02d:%02d:%02d.%03d", int(ms / 3600000), int(ms / 60000) % 60,
                           int(ms / 1000) % 60, ms % 1000)
        }
        BEGIN { print "WEBVTT" }
        { s = $1; e = $2; sub(/^[0-9]+ [0-9]+ /, ""); printf "\n%s --> %s\n%s\n", stamp(s), stamp(e), $0 }
    ' "$work/cues.txt" > "$vtt"
}

# measure <name> <mp3> <exact vtt>
measure() {
    local folder=$work/folder
    rm -rf "$folder"
    cp -r "$source_dir/data" "$folder"
    cp "$2" "$folder/poslech/audio.mp3"
    rm -f "$folder/poslech/audio.vtt"
    local said
    said=$(cd "$folder" && "$check" --timings)
    python3 - "$3" "$folder/poslech/audio.vtt" "$1" "$said" <<'EOF'
import re, sys
def starts(path):
    lines = open(path, encoding='utf-8').read().split('\n')
    found = {}
    for i, line in enumerate(lines):
        m = re.match(r'(\d+):(\d+):(\d+)\.(\d+) --> ', line)
        if m:
            found[lines[i + 1]] = ((int(m[1]) * 60 + int(m[2])) * 60 + int(m[3])) * 1000 + int(m[4])
    return found
exact, made = starts(sys.argv[1]), starts(sys.argv[2])
near = sum(1 for text, ms in exact.items() if text in made and abs(made[text] - ms) <= 500)
ratio = re.search(r'\(([0-9.]+) times', sys.argv[4])
print('%-26s %2d of %d sentences within 0.5 s, %s times the length' %
      (sys.argv[3], near, len(exact), ratio[1] if ratio else '?'))
EOF
}

measure "sample recording" "$source_dir/data/poslech/audio.mp3" "$source_dir/data/poslech/audio.vtt"
for speed in "${speeds[@]}"; do
    speak "$speed" "$work/espeak.mp3" "$work/espeak.vtt"
    measure "espeak-ng, $speed a minute" "$work/espeak.mp3" "$work/espeak.vtt"
done
