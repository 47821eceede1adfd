# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers of the POSIX thread
# model (Qt 6 needs std::thread). The libraries come from the prefixes of the Windows
# library cache (scripts/lib/windows.sh), given as a ;-separated list in the cache variable
# or environment variable SORAVIN_WINDOWS_PREFIXES.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORAVIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SORAVIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORAVIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SORAVIN_MINGW_TRIPLET}-windres)
set(SORAVIN_MINGW_SYSROOT /usr/${SORAVIN_MINGW_TRIPLET})

# The prefixes travel into try_compile projects and later runs through the environment too.
if(NOT SORAVIN_WINDOWS_PREFIXES AND DEFINED ENV{SORAVIN_WINDOWS_PREFIXES})
    set(SORAVIN_WINDOWS_PREFIXES "$ENV{SORAVIN_WINDOWS_PREFIXES}")
endif()
set(SORAVIN_WINDOWS_PREFIXES "${SORAVIN_WINDOWS_PREFIXES}" CACHE STRING
    "The Windows library prefixes, separated by ;")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORAVIN_WINDOWS_PREFIXES)
set(ENV{SORAVIN_WINDOWS_PREFIXES} "${SORAVIN_WINDOWS_PREFIXES}")

set(CMAKE_FIND_ROOT_PATH ${SORAVIN_MINGW_SYSROOT} ${SORAVIN_WINDOWS_PREFIXES})
# Programs run on the build machine (Qt's moc, rcc and uic come from the host's Qt through
# QT_HOST_PATH); libraries, headers and CMake packages only from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt finds its modules beside Qt6Config.cmake and in these prefixes only (Core5Compat lives
# in a prefix of its own).
set(QT_ADDITIONAL_PACKAGES_PREFIX_PATH ${SORAVIN_WINDOWS_PREFIXES})

# Qt's host tools are Debian's own of the same version.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "The host Qt's prefix")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "The host Qt's CMake packages")
endif()

# pkg-config sees only the .pc files of the cache's prefixes (and the MinGW sysroot's),
# never the host's: PKG_CONFIG_LIBDIR replaces the default search path, PKG_CONFIG_PATH
# would only add to it. The prefixes are absolute paths, so no sysroot is prepended.
set(_soravin_pc_dirs "")
foreach(_prefix IN LISTS SORAVIN_WINDOWS_PREFIXES)
    foreach(_dir lib/pkgconfig share/pkgconfig)
        if(IS_DIRECTORY "${_prefix}/${_dir}")
            list(APPEND _soravin_pc_dirs "${_prefix}/${_dir}")
        endif()
    endforeach()
endforeach()
list(APPEND _soravin_pc_dirs "${SORAVIN_MINGW_SYSROOT}/lib/pkgconfig")
string(REPLACE ";" ":" _soravin_pc_libdir "${_soravin_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_soravin_pc_libdir}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# FindPkgConfig would otherwise add CMAKE_PREFIX_PATH and friends, which may name host folders.
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
unset(_soravin_pc_dirs)
unset(_soravin_pc_libdir)
