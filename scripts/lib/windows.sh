# The libraries of the Windows build: Debian's source packages of the versions the Linux
# build uses, cross-built with MinGW-w64 into a cache outside the clone. Sourced by bash
# scripts after scripts/lib/common.sh.

# The cross compilers of the POSIX thread model (Qt 6 needs std::thread), Qt's host tools
# (moc, rcc, uic of the same version as the Qt built for Windows), apt-get source and
# dpkg-source (dpkg-dev), and what the libraries' builds run: CMake with Ninja for Qt,
# SDL2 and uchardet, the configure script and make for mpg123.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
                  binutils-mingw-w64-x86-64 ninja-build cmake make pkg-config dpkg-dev xz-utils
                  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev
                  libsdl2-dev libmpg123-dev libsonic-dev libuchardet-dev)
# The Windows program runs here under Wine, on an X server of its own.
WINDOWS_TEST_PACKAGES=(wine64 wine xvfb)

WINDOWS_TRIPLET=x86_64-w64-mingw32
WINDOWS_TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

windows_cache_dir() {
    echo "${SORAVIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/soravin-windows}"
}

windows_jobs() { echo "${SORAVIN_WINDOWS_JOBS:-$(jobs)}"; }

# The Linux build's -dev packages, in build order (qt6-5compat builds on qt6-base).
WINDOWS_DEV_PACKAGES=(qt6-base-dev qt6-5compat-dev libsdl2-dev libmpg123-dev libsonic-dev
                      libuchardet-dev)

# windows_source_of DEV: prints "SOURCE VERSION" of the Debian source package that DEV comes
# from, as installed, or as apt's candidate when DEV is not installed.
windows_source_of() {
    local dev="$1" line
    if dpkg-query -W -f='${Status}' "$dev" 2>/dev/null | grep -q 'install ok installed'; then
        dpkg-query -W -f='${source:Package} ${source:Version}\n' "$dev"
        return
    fi
    local candidate
    candidate="$(apt-cache policy "$dev" | awk '/Candidate:/ { print $2 }')"
    if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
        echo "No version of $dev is known to apt" >&2
        return 1
    fi
    # "Source: name" or "Source: name (version)" when the binary's version differs.
    line="$(apt-cache show "$dev=$candidate" | awk '/^Source:/ { $1 = ""; print; exit }')"
    set -- $line
    local source="${1:-$dev}" version="${2:-$candidate}"
    version="${version#(}"
    echo "$source ${version%)}"
}

# apt with a sources folder of the cache's own, so the machine's apt configuration, lists
# and caches stay as they were: the machine's Debian entries with Types: deb-src.
windows_apt() {
    local dir
    dir="$(windows_cache_dir)/apt"
    local sandbox=()
    # As root, apt's downloads would be made by the _apt user, who cannot write to the cache.
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    apt-get "${sandbox[@]}" -o Dir::Etc::SourceList=/dev/null \
        -o Dir::Etc::SourceParts="$dir/sources.list.d" -o Dir::State::Lists="$dir/lists" \
        -o Dir::Cache="$dir/cache" "$@"
}

windows_apt_update() {
    [ -n "${SORAVIN_WINDOWS_APT_UPDATED:-}" ] && return 0
    local dir file
    dir="$(windows_cache_dir)/apt"
    rm -rf "$dir/sources.list.d"
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    # deb822 files: every stanza of Debian's archive, as a source stanza.
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done >"$dir/sources.list.d/debian-src.sources"
    # One-line entries.
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$file"
    done >"$dir/sources.list.d/debian-src.list"
    if [ ! -s "$dir/sources.list.d/debian-src.sources" ] &&
        [ ! -s "$dir/sources.list.d/debian-src.list" ]; then
        echo "No Debian archive in the machine's apt sources" >&2
        return 1
    fi
    windows_apt -qq update || return 1
    export SORAVIN_WINDOWS_APT_UPDATED=1
}

# windows_fetch_source SOURCE VERSION: the source package's files in the cache's src/,
# downloaded once; sets WINDOWS_DSC to the .dsc file's path.
windows_fetch_source() {
    local source="$1" version="$2" src dsc partial
    src="$(windows_cache_dir)/src"
    dsc="$src/${source}_${version#*:}.dsc"
    if [ ! -f "$dsc" ]; then
        windows_apt_update >&2 || return 1
        partial="$src/.partial-$source"
        rm -rf "$partial"
        mkdir -p "$partial"
        if ! (cd "$partial" && windows_apt -qq source --download-only "$source=$version") >&2 ||
            ! ls "$partial"/*.dsc >/dev/null 2>&1; then
            echo "Debian's archive gave no source package $source $version" >&2
            rm -rf "$partial"
            return 1
        fi
        # The .dsc last: with it present, every file it names is here.
        find "$partial" -maxdepth 1 -type f ! -name '*.dsc' -exec mv -f {} "$src/" \;
        mv -f "$partial"/*.dsc "$src/"
        rmdir "$partial"
    fi
    WINDOWS_DSC="$dsc"
}

# windows_copy_licences SOURCE-TREE SOURCE DEST: Debian's copyright file and the upstream
# licence files of a source tree into DEST/share/licenses/SOURCE/.
windows_copy_licences() {
    local tree="$1" source="$2" dest="$3/share/licenses/$2" file
    mkdir -p "$dest"
    cp "$tree/debian/copyright" "$dest/copyright"
    for file in "$tree"/LICENSE* "$tree"/LICENCE* "$tree"/COPYING* "$tree"/LICENSES/*; do
        [ -f "$file" ] && cp "$file" "$dest/"
    done
    return 0
}

windows_cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release)

# Each builder: windows_build_SOURCE TREE BUILD PREFIX STAGE, where the library is
# configured for PREFIX and installed under STAGE (DESTDIR), from the unpacked TREE.
# Qt: the modules and plugins the program uses (Core, Gui, Widgets, PrintSupport, whose
# Windows printing is built in, Concurrent, Test; the platforms qwindows, qoffscreen and
# qminimal; the style qwindowsvistastyle), and Xml, whose headers Core5Compat's SAX classes
# include. Debian's source lacks wintab.h, so no tablet events. The bundled zlib, PCRE2,
# HarfBuzz, FreeType, libpng and libjpeg are built into Qt's libraries.
windows_build_qt6-base() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    cmake -S "$tree" -B "$build" "${windows_cmake_common[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DSORAVIN_WINDOWS_PREFIXES= \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    cmake --build "$build" -j"$(windows_jobs)"
    DESTDIR="$stage" cmake --install "$build" >/dev/null
    # The licences of the third-party code that Qt builds in (zlib, PCRE2, HarfBuzz, ...),
    # but for the code of other systems (Android, X11, forkfd), of Qt Network (libpsl) and of
    # Vulkan, which this build has not.
    local dir name dest="$stage$prefix/share/licenses/qt6-base/3rdparty" file
    for dir in "$tree"/src/3rdparty/*/; do
        name="$(basename "$dir")"
        case "$name" in
            android | gradle | xcb | forkfd | libpsl | VulkanMemoryAllocator) continue ;;
        esac
        for file in "$dir"LICENSE* "$dir"LICENCE* "$dir"COPYING* "$dir"*/LICENSE* \
            "$dir"*/COPYING*; do
            [ -f "$file" ] || continue
            mkdir -p "$dest/$name"
            cp "$file" "$dest/$name/"
        done
    done
}

windows_build_qt6-5compat() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    cmake -S "$tree" -B "$build" "${windows_cmake_common[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
        -DSORAVIN_WINDOWS_PREFIXES="$SORAVIN_WINDOWS_PREFIXES" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    cmake --build "$build" -j"$(windows_jobs)"
    DESTDIR="$stage" cmake --install "$build" >/dev/null
}

windows_build_libsdl2() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    cmake -S "$tree" -B "$build" "${windows_cmake_common[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DSORAVIN_WINDOWS_PREFIXES= \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_WASAPI=ON
    cmake --build "$build" -j"$(windows_jobs)"
    DESTDIR="$stage" cmake --install "$build" >/dev/null
}

windows_build_mpg123() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    mkdir -p "$build"
    # The decoding library alone: mpg123 1.31's configure has no switch to leave out the
    # player, libout123 and libsyn123, so only libmpg123's targets are built and installed.
    local only=(lib_LTLIBRARIES=src/libmpg123/libmpg123.la
                nodist_include_HEADERS=src/libmpg123/mpg123.h
                include_HEADERS=src/libmpg123/fmt123.h pkgconfig_DATA=libmpg123.pc)
    (cd "$build" &&
        "$tree/configure" --host="$WINDOWS_TRIPLET" --prefix="$prefix" \
            CC="$WINDOWS_TRIPLET-gcc-posix" \
            --enable-shared --disable-static --disable-modules --with-audio=dummy &&
        make -j"$(windows_jobs)" src/libmpg123/libmpg123.la libmpg123.pc &&
        make "${only[@]}" DESTDIR="$stage" install-libLTLIBRARIES \
            install-nodist_includeHEADERS install-includeHEADERS install-pkgconfigDATA)
    # libtool's archive names the build's paths; the DLL's import library is enough.
    rm -f "$stage$prefix"/lib/*.la
}

windows_build_sonic() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    mkdir -p "$build" "$stage$prefix/bin" "$stage$prefix/lib" "$stage$prefix/include"
    # Sonic's Makefile knows only Linux's shared library: sonic.c alone makes the DLL, with
    # every function exported and an import library for the linker.
    "$WINDOWS_TRIPLET-gcc-posix" -Wall -O3 -ansi -shared -o "$build/libsonic.dll" "$tree/sonic.c" \
        -Wl,--out-implib,"$build/libsonic.dll.a"
    cp "$build/libsonic.dll" "$stage$prefix/bin/"
    cp "$build/libsonic.dll.a" "$stage$prefix/lib/"
    cp "$tree/sonic.h" "$stage$prefix/include/"
}

windows_build_uchardet() {
    local tree="$1" build="$2" prefix="$3" stage="$4"
    cmake -S "$tree" -B "$build" "${windows_cmake_common[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DSORAVIN_WINDOWS_PREFIXES= \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_BINARY=OFF -DBUILD_STATIC=OFF
    # The library alone: its tests are built by default, and need not be.
    cmake --build "$build" -j"$(windows_jobs)" --target libuchardet
    DESTDIR="$stage" cmake --install "$build" >/dev/null
}

# windows_library SOURCE VERSION: the library's prefix in the cache, built when missing.
# A prefix is moved into place only when complete, so an interrupted build leaves nothing
# that a later run trusts.
windows_library() {
    local source="$1" version="$2" cache prefix work started dsc
    cache="$(windows_cache_dir)"
    prefix="$cache/${source}_${version#*:}"
    started=$SECONDS
    if [ -f "$prefix/.soravin-complete" ]; then
        WINDOWS_LIBRARY_REPORT="$source $version: taken from the cache ($((SECONDS - started)) s)"
        return 0
    fi
    windows_fetch_source "$source" "$version" || return 1
    dsc="$WINDOWS_DSC"
    work="$cache/build/${source}_${version#*:}"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    local log="$work/build.log" status=0
    echo "Building $source $version for Windows (log: $log)" >&2
    # The build runs in a shell of its own that stops at its first failing command (in this
    # shell errexit is off inside a condition, and so in its subshells); dpkg-source applies
    # Debian's patches.
    bash -c "$(declare -f)
        $(declare -p WINDOWS_TRIPLET WINDOWS_TOOLCHAIN windows_cmake_common)
        set -euo pipefail
        dpkg-source -x \"\$1\" \"\$2/tree\"
        windows_build_$source \"\$2/tree\" \"\$2/build\" \"\$3\" \"\$2/stage\"" \
        windows-build "$dsc" "$work" "$prefix" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "The Windows build of $source $version failed; its log: $log" >&2
        return 1
    fi
    windows_copy_licences "$work/tree" "$source" "$work/stage$prefix"
    echo "$source $version, built $(date -u '+%Y-%m-%d %H:%M UTC') in" \
        "$((SECONDS - started)) s" >"$work/stage$prefix/.soravin-complete"
    mv "$work/stage$prefix" "$prefix"
    rm -rf "$work"
    WINDOWS_LIBRARY_REPORT="$source $version: built ($((SECONDS - started)) s)"
}

# Builds the libraries that the cache lacks, then exports SORAVIN_WINDOWS_PREFIXES (the
# prefixes, separated by ;) and says for each library whether it was built or found.
ensure_windows_libraries() {
    local cache status=0
    cache="$(windows_cache_dir)"
    mkdir -p "$cache/src" "$cache/build"
    # One build at a time per cache.
    exec {WINDOWS_LOCK_FD}>"$cache/.lock"
    flock "$WINDOWS_LOCK_FD"
    windows_build_missing || status=$?
    exec {WINDOWS_LOCK_FD}>&-
    return "$status"
}

windows_build_missing() {
    local cache dev source version prefixes=()
    cache="$(windows_cache_dir)"
    export SORAVIN_WINDOWS_PREFIXES=""
    for dev in "${WINDOWS_DEV_PACKAGES[@]}"; do
        source="" version=""
        read -r source version < <(windows_source_of "$dev") || true
        if [ -z "$version" ]; then
            echo "No Debian version of $dev to build for Windows" >&2
            return 1
        fi
        windows_library "$source" "$version" || return 1
        echo "$WINDOWS_LIBRARY_REPORT"
        prefixes+=("$cache/${source}_${version#*:}")
        SORAVIN_WINDOWS_PREFIXES="$(IFS=';'; echo "${prefixes[*]}")"
    done
}

# The compiler's runtime DLLs that a program built with it needs beside it.
windows_runtime_dlls() {
    local dll path
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        path="$("$WINDOWS_TRIPLET-g++-posix" -print-file-name="$dll")"
        if [ ! -f "$path" ]; then
            echo "The MinGW-w64 compiler has no $dll" >&2
            return 1
        fi
        readlink -f "$path"
    done
}

# Debian's wine64 keeps its loader out of PATH (/usr/lib/wine/wine64) unless the wine
# package's wrappers are installed.
windows_wine() {
    if command -v wine64 >/dev/null 2>&1; then
        command -v wine64
    elif [ -x /usr/lib/wine/wine64 ]; then
        echo /usr/lib/wine/wine64
    else
        echo "wine64 is not installed" >&2
        return 1
    fi
}
