# shellcheck shell=bash
# Whole-process timings for the benchmark scripts, which source this file.
#
# A look-up takes a few milliseconds, so the clock is bash's own
# ($EPOCHREALTIME): starting a date process for each reading would cost
# about as much as what is measured.
#
#   timing_command KEY COMMAND...    names a command to be timed
#   timing_rounds ROUNDS KEY...      runs the named commands round by round,
#                                    each once a round, so that the
#                                    machine's load at any moment falls on
#                                    all of them alike
#   timing_median_ms KEY [DECIMALS]  the median of KEY's times in
#                                    milliseconds (2 decimals unless told)
#
# A command's output goes to the file timing_output (default /dev/null; a
# script that times grep sets a real file, since grep may stop at its first
# match when it writes to /dev/null). A command that fails stops the script
# under set -e, as it would run alone; wrap it in timing_quietly to time it
# whatever it returns.

timing_output=${timing_output:-/dev/null}
declare -A timing_times=()

# Microseconds from one $EPOCHREALTIME reading to another (the separator
# left out, whatever the locale makes it).
timing_elapsed_us() {
    local start=${1//[!0-9]/} end=${2//[!0-9]/}
    echo $((10#$end - 10#$start))
}

timing_command() {
    local key=$1
    shift
    declare -ga "timing_command_$key"
    local -n stored="timing_command_$key"
    # shellcheck disable=SC2034  # read by timing_rounds
    stored=("$@")
    timing_times[$key]=""
}

# Runs a command with its output and errors discarded, succeeding whatever
# it returns.
timing_quietly() {
    "$@" > /dev/null 2>&1 || true
}

timing_rounds() {
    local rounds=$1 round key start end
    shift
    for ((round = 0; round < rounds; round++)); do
        for key in "$@"; do
            local -n command="timing_command_$key"
            start=$EPOCHREALTIME
            "${command[@]}" > "$timing_output"
            end=$EPOCHREALTIME
            unset -n command
            # Worked out in place: no subshell between one command and
            # the next.
            start=${start//[!0-9]/} end=${end//[!0-9]/}
            timing_times[$key]+="$((10#$end - 10#$start)) "
        done
    done
}

timing_median_ms() {
    local key=$1 decimals=${2:-2}
    # shellcheck disable=SC2086
    printf '%s\n' ${timing_times[$key]} | sort -n |
        awk -v format="%.${decimals}f" '{ t[NR] = $1 } END { printf format, t[int((NR + 1) / 2)] / 1000 }'
}
