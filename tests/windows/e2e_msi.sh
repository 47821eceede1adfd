# The MSI as a school's administrator deploys it and a learner and a teacher then meet it, under
# Wine, in a desktop session of its own (tests/session.sh: an X server, a session bus and a
# PulseAudio server whose default output is a null sink, which Wine's own audio plays to).
# Sourced by scripts/test-windows, which calls windows_end_to_end MSI.

windows_end_to_end() {
    local msi="${1:-}"
    if [ -z "$msi" ]; then
        msi="$(ls "$ROOT"/build-windows/Soravin-*-x64.msi 2>/dev/null | head -n1)"
    fi
    [ -f "$msi" ] || { echo "FAIL: end to end: no MSI package in build-windows/" >&2; return 1; }
    SORAVIN_SOUND_SERVER=pulseaudio "$ROOT/tests/session.sh" \
        "$ROOT/tests/windows/e2e_msi_session.sh" "$msi"
}
