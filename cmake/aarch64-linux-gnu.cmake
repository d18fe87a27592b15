# Cross-building the Linux program for arm64 (aarch64) with Debian's cross
# compiler, against the arm64 libraries that Debian's multiarch installs
# beside this machine's own (libfltk1.3-dev:arm64, ...): their headers in
# /usr/include, their libraries in /usr/lib/aarch64-linux-gnu, where CMake
# looks first for this library architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(PELMOR_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${PELMOR_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PELMOR_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${PELMOR_CROSS_TRIPLET})
# Debian's name for the architecture, which the Debian package carries.
set(PELMOR_DEBIAN_ARCHITECTURE arm64)

# The programs built here run under qemu-user, which takes the arm64 dynamic
# loader and libraries from where multiarch put them: CTest puts it before
# every test command whose program is one of this build's.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)

# pkg-config answers for the arm64 libraries (ATK and its bridge), not for
# this machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${PELMOR_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
