# The Windows program: cross-built over the library cache (scripts/lib/windows.sh), laid out
# in one folder with everything it needs beside it, and packed into an MSI. Sourced by
# scripts/package-windows and scripts/test-windows after common.sh and windows.sh.

# The MSI's tools: wixl (msitools), the icon made from the program's SVG (rsvg-convert,
# icotool), the package's description written by Python, and the DLL walk (objdump).
WINDOWS_PACKAGE_PACKAGES=(wixl librsvg2-bin icoutils python3 binutils-mingw-w64-x86-64)

WINDOWS_BUILD="$ROOT/build-windows"

# Qt's plugins the program loads: the Windows platform (and the offscreen one the teacher's
# check measures its panels on), the Windows style and the JPEG reader of the built-in
# pictures. Qt 6 prints on Windows with Qt6PrintSupport.dll alone.
WINDOWS_QT_PLUGINS=(platforms/qwindows.dll platforms/qoffscreen.dll
                    styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)

# The host's own build of the picture tool, which the cross build runs.
windows_host_tools() {
    local host="$WINDOWS_BUILD/host"
    cmake -S "$ROOT" -B "$host" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DSORAVIN_TESTS=OFF -DSORAVIN_BENCHMARKS=OFF >/dev/null
    cmake --build "$host" -j"$(jobs)" --target soravin_readypicture >/dev/null
    echo "$host/soravin_readypicture"
}

# The program's icon at the sizes Windows shows it.
windows_icon() {
    local icons="$WINDOWS_BUILD/icon" size sizes=(16 24 32 48 64 256) pngs=()
    mkdir -p "$icons"
    for size in "${sizes[@]}"; do
        rsvg-convert -w "$size" -h "$size" "$ROOT/packaging/soravin.svg" -o "$icons/$size.png"
        pngs+=("$icons/$size.png")
    done
    icotool -c -o "$icons/soravin.ico" "${pngs[@]}"
    echo "$icons/soravin.ico"
}

# windows_build_program TESTS(ON|OFF): configures and builds build-windows/program.
windows_build_program() {
    local tests="$1" readypicture icon
    readypicture="$(windows_host_tools)"
    icon="$(windows_icon)"
    cmake -S "$ROOT" -B "$WINDOWS_BUILD/program" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DSORAVIN_WINDOWS_PREFIXES="$SORAVIN_WINDOWS_PREFIXES" \
        -DSORAVIN_HOST_READYPICTURE="$readypicture" -DSORAVIN_WINDOWS_ICON="$icon" \
        -DSORAVIN_TESTS="$tests" -DSORAVIN_BENCHMARKS="${SORAVIN_WINDOWS_BENCHMARKS:-OFF}" \
        >/dev/null
    cmake --build "$WINDOWS_BUILD/program" -j"$(jobs)"
}

# The folders where the DLLs a Windows program needs are found: the cache's prefixes and the
# compiler's runtime.
windows_dll_folders() {
    local prefix
    IFS=';' read -r -a prefixes <<<"$SORAVIN_WINDOWS_PREFIXES"
    for prefix in "${prefixes[@]}"; do
        [ -d "$prefix/bin" ] && echo "$prefix/bin"
    done
    windows_runtime_dlls | xargs -n1 dirname | sort -u
}

# windows_copy_dependencies FOLDER FILE...: copies into FOLDER every DLL that the files need,
# and what those need in turn, found in the cache; Windows' own DLLs are left to Windows.
windows_copy_dependencies() {
    local folder="$1"
    shift
    local -a queue=("$@") folders
    local file dll found dir
    mapfile -t folders < <(windows_dll_folders)
    declare -A seen=()
    while [ ${#queue[@]} -gt 0 ]; do
        file="${queue[0]}"
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -n "$dll" ] || continue
            [ -n "${seen[${dll,,}]:-}" ] && continue
            seen[${dll,,}]=1
            found=""
            for dir in "${folders[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    found="$dir/$dll"
                    break
                fi
            done
            # Not ours to ship: a DLL of Windows itself.
            [ -n "$found" ] || continue
            cp -L "$found" "$folder/$dll"
            queue+=("$found")
        done < <("$WINDOWS_TRIPLET-objdump" -p "$file" | awk '/DLL Name:/ { print $3 }')
    done
}

# windows_stage FOLDER: the installed program in FOLDER, with everything it needs beside it.
windows_stage() {
    local stage="$1" qt plugin prefix
    rm -rf "$stage"
    cmake --install "$WINDOWS_BUILD/program" --prefix "$stage" >/dev/null
    qt="$(echo "$SORAVIN_WINDOWS_PREFIXES" | tr ';' '\n' | grep '/qt6-base_' | head -n1)"
    for plugin in "${WINDOWS_QT_PLUGINS[@]}"; do
        mkdir -p "$stage/$(dirname "$plugin")"
        cp "$qt/plugins/$plugin" "$stage/$plugin"
    done
    windows_copy_dependencies "$stage" "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
    # The licence of every library shipped.
    IFS=';' read -r -a prefixes <<<"$SORAVIN_WINDOWS_PREFIXES"
    for prefix in "${prefixes[@]}"; do
        # Qt 5's codecs serve the tests alone and are not shipped.
        case "$prefix" in */qt6-5compat_*) continue ;; esac
        [ -d "$prefix/share/licenses" ] && cp -r "$prefix/share/licenses/." "$stage/licenses/"
    done
    # The compiler's runtime: GCC's and MinGW-w64's own terms.
    mkdir -p "$stage/licenses/gcc-mingw-w64"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-mingw-w64/copyright"
    cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/gcc-mingw-w64/mingw-w64-copyright" \
        2>/dev/null || true
}

# windows_package: the built program staged and packed; prints the MSI's path.
windows_package() {
    local version msi
    version="$(sed -n 's/^project(Soravin VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
    msi="$WINDOWS_BUILD/Soravin-$version-x64.msi"
    windows_stage "$WINDOWS_BUILD/stage"
    windows_msi "$WINDOWS_BUILD/stage" "$msi" >&2
    echo "$msi"
}

# windows_msi STAGE MSI: the Windows Installer package of the staged folder.
windows_msi() {
    local stage="$1" msi="$2" version
    version="$(sed -n 's/^project(Soravin VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
    # wixl reads the files by paths relative to the folder it runs in.
    (cd "$WINDOWS_BUILD" &&
        python3 "$ROOT/packaging/windows/make-wxs.py" "$(realpath --relative-to=. "$stage")" \
            "$version" icon/soravin.ico >soravin.wxs &&
        wixl -a x64 -o "$msi" soravin.wxs)
}
