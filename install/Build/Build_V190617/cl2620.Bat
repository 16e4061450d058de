# Build script for the PIC18F2620 edition of the board (host stand-in).
# Run by the environment as "/bin/sh cl2620.Bat" in the build folder; the real
# installation's script of the same name drives the board's toolchain instead.
exec /bin/sh "$(dirname "$0")/HostBuild.sh" 18F2620
