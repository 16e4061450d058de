# Build script for the PIC18F2520 edition of the board (host stand-in).
# Run by the environment as "/bin/sh cl2520.Bat" in the build folder; the real
# installation's script of the same name drives the board's toolchain instead.
exec /bin/sh "$(dirname "$0")/HostBuild.sh" 18F2520
