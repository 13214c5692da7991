#!/usr/bin/env bash
# Writes the seed answers of the fuzz targets: a few valid reports each, as
# the mouse sends them. Bytes a seed leaves out are zero, as in a read buffer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

seed() {  # seed TARGET NAME HEX-BYTES...
    mkdir -p "$1"
    local out="$1/$2" b
    : >"$out"
    shift 2
    for b in "$@"; do printf "\\x$b" >>"$out"; done
}

seed profile_select current_2 05 03 02
seed profile_select out_of_range 05 03 07

seed otg_answer speed_10 08 06 0a e0 00 00

# Factory settings of profile 0: CPI 800/1600/2400/5000/5000 unencoded, then encoded.
seed settings_answer factory_plain 06 25 00 0a 0a 0f 10 20 30 64 64 01 01 02 03 04 05 01 02 00 \
    02 01 01 01 00 01 01 00 00 00 04 01
seed settings_answer factory_encoded 06 25 00 0a 0a 0f 12 24 37 73 73 01 01 02 03 04 05 01 02 00 \
    02 01 01 01 00 01 01 04 00 00 04 01

# Factory buttons, then a key command (Ctrl+Shift+A), a shortcut as the mouse
# reports it (Ctrl+C) and a macro.
seed buttons_answer factory 07 32 00 01 00 00 02 00 00 03 00 00 07 00 00 08 00 00 0d 00 00 00 00 00 \
    15 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 09 00 00 0a 00 00
seed buttons_answer key_commands 07 32 00 01 00 00 02 00 00 03 00 00 05 03 04 05 01 06 10 00 00

# "Jump": four events with waits of 50, 100 and 200 ms units between them.
seed macro_answer jump 09 82 00 00 03 4a 75 6d 70 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 \
    20 20 20 20 07 04 04 07 02 81 04 01 03 02 05 03 01 82 05
# No name, one event: named after its place.
seed macro_answer unnamed 09 82 01 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \
    00 00 00 00 00 01 14 04
# Forty events after ten long waits: all 50 pairs.
full=()
for i in $(seq 0 39); do
    [ "$i" -lt 10 ] && full+=(0a 02)
    full+=("$(printf '%02x' $((i % 2 ? 0x82 : 0x02)))" "$(printf '%02x' $((4 + i / 2)))")
done
seed macro_answer full 09 82 00 0e 01 46 75 6c 6c 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \
    00 00 00 00 32 "${full[@]}"

# sequence.dat: "Go" (Enter pressed, then a pause of 258 ms, repeated once),
# the same under a count of two billion, and an empty library.
go_record="47006F00$(printf '%0192d' 0)010000000100000028010201$(printf '%0312d' 0)E4"
mkdir -p sequence_file
printf '[Macros]\r\nnumber=1\r\n0=%s\r\n' "$go_record" >sequence_file/go
printf '[Macros]\r\nnumber=2000000000\r\n0=%s\r\n' "$go_record" >sequence_file/huge_count
printf '[Macros]\r\nnumber=0\r\n' >sequence_file/empty
