# Shared by the set-up scripts: Debian packages and the build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# The text library guesses a text's encoding with uchardet.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-5compat-dev
                libmpg123-dev libsdl2-dev libsonic-dev
                libgl-dev libuchardet-dev)
RUNTIME_PACKAGES=(qt6-qpa-plugins fonts-liberation2 fontconfig)
# The Debian package: dpkg-shlibdeps (dpkg-dev) and file find its library dependencies.
PACKAGE_PACKAGES=(dpkg-dev file lintian)
# The encoding bench weighs uchardet against ICU's charset detector (libicu-dev).
# The speech recogniser and its US English model write down the listening recording,
# which sox decodes for them; espeak-ng reads the transcript in another voice, which the
# recogniser is tried on too. Poppler's tools read the page that printing the layout sheet
# writes to a PDF file. The speed bench weighs SoundTouch against the Sonic that the program uses.
# The end-to-end tests run in a desktop session of their own (tests/session.sh): an X server,
# a session bus with the accessibility bus, and a sound server with a null output: PulseAudio,
# or PipeWire with its session manager and its PulseAudio server. sox plays the tone of a
# microphone on PipeWire. A screen reader's view is asked over the accessibility bus from
# Python (GObject introspection of libatspi). The small-screen tests run on a laptop's desktop:
# a window manager (Openbox) that frames the windows, and a task bar (Python over Xlib).
# GNOME's desktop is its compositor mutter on Wayland with Xwayland, and Qt's Wayland plugin,
# which other Qt programs bring along. The screen reader Orca reviews the transcript.
SESSION_PACKAGES=(xvfb x11-utils xdotool dbus-daemon at-spi2-core pulseaudio pulseaudio-utils
                  pipewire pipewire-pulse wireplumber pipewire-bin sox
                  python3-gi gir1.2-atspi-2.0 openbox python3 mutter xwayland qt6-wayland
                  orca)
TEST_PACKAGES=("${SESSION_PACKAGES[@]}" libbenchmark-dev time
               "${PACKAGE_PACKAGES[@]}" desktop-file-utils appstream
               pocketsphinx pocketsphinx-en-us libsox-fmt-mp3 espeak-ng
               poppler-utils libsoundtouch-dev libicu-dev)
# tools/make-recording speaks the listening transcript with two voices of real American
# speakers, Flite's "rms" and Festival's HTS voice "slt", and sox and lame make the MP3 file.
RECORDING_PACKAGES=(flite festival festvox-us-slt-hts sox lame)
# The loader's fuzz target is built with clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs the packages that are not installed yet; the package lists are fetched once,
# and only when something is missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ -z "${SORAVIN_APT_UPDATED:-}" ]; then
        "${sudo[@]}" apt-get update -qq
        export SORAVIN_APT_UPDATED=1
    fi
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

# build DIR [cmake options...]: configures DIR when needed and builds it.
build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G "Unix Makefiles" "$@" >/dev/null
    cmake --build "$dir" -j"$(jobs)"
}
