# Host stand-in for the board's toolchain, shared by cl2620.Bat and cl2520.Bat.
#
#   /bin/sh HostBuild.sh <MCU>      (run in the build folder)
#
# Compiles User.c with the host C compiler in the board compiler's dialect
# (C89 that reads trigraphs, accepts // comments and rejects declarations
# after statements)
# against the robot-library headers of this folder, prints every diagnostic as
#   <path>User.c:<line>:Error: [<number>] <text>
# (warnings likewise with "Warning") and, when the compile succeeds, writes the
# compiled object's code and data as User.Hex in Intel HEX (INHX32).

LC_ALL=C
export LC_ALL

mcu=${1:-18F2620}
dir=$(pwd)
src="$dir/User.c"

rm -f User.o User.Hex User.bin User.sec

echo "Host build for PIC$mcu: $src"
if [ ! -f "$src" ]; then
  echo "${src}:0:Error: [1027] unable to locate 'User.c'"
  echo "BUILD FAILED"
  exit 1
fi

# gcc's diagnostics in the board compiler's form. The numbers stand for the
# kind of message: 1000 errors, 1050 errors from warnings made fatal, 2000
# warnings, 3000 notes.
translate() {
  sed -E \
    -e 's/^(.*):([0-9]+):[0-9]+: /\1:\2: /' \
    -e 's/^(.*):([0-9]+): (fatal )?error: (.*) \[-Werror=[^]]*\]$/\1:\2:Error: [1050] \4/' \
    -e 's/^(.*):([0-9]+): (fatal )?error: (.*)$/\1:\2:Error: [1000] \4/' \
    -e 's/^(.*):([0-9]+): warning: (.*) \[-W[^]]*\]$/\1:\2:Warning: [2000] \3/' \
    -e 's/^(.*):([0-9]+): warning: (.*)$/\1:\2:Warning: [2000] \3/' \
    -e 's/^(.*):([0-9]+): note: (.*)$/\1:\2:Message: [3000] \3/'
}

gcc -std=gnu89 -trigraphs -O0 -Wall -Wno-unused-variable -Wno-unused-but-set-variable \
    -Werror=declaration-after-statement -Werror=implicit-function-declaration \
    -Werror=implicit-int -fdiagnostics-plain-output \
    -fno-common -I"$dir" -c "$src" -o User.o > User.log 2>&1
status=$?
translate < User.log
rm -f User.log

if [ $status -ne 0 ] || [ ! -f User.o ]; then
  rm -f User.o
  echo "BUILD FAILED"
  exit 1
fi

# Code, initialised data and constants of the object, one section after the
# other from address 0.
: > User.bin
for section in .text .data $(objdump -h User.o | awk '$2 ~ /^\.rodata/ { print $2 }'); do
  if objcopy -O binary -j "$section" User.o User.sec 2> /dev/null; then
    cat User.sec >> User.bin
  fi
done
rm -f User.sec

# Intel HEX, INHX32: an extended linear address record for every 64 KiB
# segment, data records of 16 bytes, the end-of-file record; CR LF line ends.
od -An -v -tu1 User.bin | awk '
  function record(count, address, type, data, sum,    line, k) {
    line = sprintf(":%02X%04X%02X", count, address, type)
    sum += count + int(address / 256) + address % 256 + type
    printf("%s%s%02X\r\n", line, data, (256 - sum % 256) % 256)
  }
  function flush(    hi, lo, data, sum, k) {
    hi = int(addr / 65536)
    lo = addr % 65536
    if (hi != segment) {
      record(2, 0, 4, sprintf("%04X", hi), int(hi / 256) + hi % 256)
      segment = hi
    }
    data = ""
    sum = 0
    for (k = 0; k < n; k++) {
      data = data sprintf("%02X", buf[k])
      sum += buf[k]
    }
    record(n, lo, 0, data, sum)
    addr += n
    n = 0
  }
  BEGIN { addr = 0; n = 0; segment = 0; record(2, 0, 4, "0000", 0) }
  { for (i = 1; i <= NF; i++) { buf[n++] = $i + 0; if (n == 16) flush() } }
  END { if (n > 0) flush(); record(0, 0, 1, "", 0) }
' > User.Hex
rm -f User.bin

if [ ! -s User.Hex ]; then
  rm -f User.Hex
  echo "BUILD FAILED"
  exit 1
fi
echo "BUILD SUCCEEDED: User.Hex"
exit 0
