#!/usr/bin/env python3
"""Share of wrong words in what a recogniser heard, against the transcript.

Usage: wordrate.py TRANSCRIPT HEARD [MAX_PERCENT]

TRANSCRIPT is a data file (Windows-1250, CR LF); a leading speaker label such as
"PRESENTER:" is not spoken and is left out. HEARD is UTF-8 text from the recogniser.
Both are lower-cased, hyphens split words, and punctuation other than apostrophes
inside words is dropped. The words are aligned with the fewest substitutions,
deletions and insertions (Levenshtein distance over words); the rate is their sum
divided by the number of words in the transcript.

Prints the figures. With MAX_PERCENT, exits 1 when the rate is above it or nothing
was heard.
"""

import re
import sys

SPEAKER = re.compile(r"^\s*[A-Z][A-Z ]*[A-Z]:")
WORD = re.compile(r"[a-z]+(?:'[a-z]+)*")


def words(text, labelled):
    found = []
    for line in text.splitlines():
        if labelled:
            line = SPEAKER.sub("", line, count=1)
        line = line.lower().replace("\u2019", "'").replace("-", " ")
        found.extend(WORD.findall(line))
    return found


def align(reference, heard):
    """Returns (substitutions, deletions, insertions) of a cheapest alignment."""
    # Each cell holds (cost, substitutions, deletions, insertions); ties prefer the
    # earlier choice, so the counts are deterministic.
    previous = [(j, 0, 0, j) for j in range(len(heard) + 1)]
    for i, ref_word in enumerate(reference, 1):
        current = [(i, 0, i, 0)]
        for j, heard_word in enumerate(heard, 1):
            diagonal = previous[j - 1]
            if ref_word == heard_word:
                best = diagonal
            else:
                best = (diagonal[0] + 1, diagonal[1] + 1, diagonal[2], diagonal[3])
            up = previous[j]
            if up[0] + 1 < best[0]:
                best = (up[0] + 1, up[1], up[2] + 1, up[3])
            left = current[j - 1]
            if left[0] + 1 < best[0]:
                best = (left[0] + 1, left[1], left[2], left[3] + 1)
            current.append(best)
        previous = current
    return previous[-1][1:]


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="cp1250") as f:
        reference = words(f.read(), labelled=True)
    with open(argv[2], encoding="utf-8") as f:
        heard = words(f.read(), labelled=False)
    if not reference:
        print("wordrate: the transcript has no words", file=sys.stderr)
        return 2
    subs, dels, ins = align(reference, heard)
    rate = 100.0 * (subs + dels + ins) / len(reference)
    print(f"transcript {len(reference)} words, heard {len(heard)} words: "
          f"{subs} substituted, {dels} missed, {ins} inserted; "
          f"wrong words {rate:.1f} %")
    if len(argv) == 4:
        if not heard:
            print("wordrate: the recogniser heard nothing")
            return 1
        if rate > float(argv[3]):
            print(f"wordrate: more than {argv[3]} % of the words are wrong")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
