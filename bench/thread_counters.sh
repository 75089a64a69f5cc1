# What a process's threads have cost between two reads: CPU, timeslices and
# voluntary switches, as the sum of each thread's own difference. Summing
# every thread alive at each read and subtracting the totals would let a
# thread that ends in between take its whole count away (and one that starts
# add its whole count); here a thread counts only from the first read it was
# seen at, or from its start when it began in between. What a thread did
# after the first read and before it ended cannot be read any more: such
# threads are counted, so that a report can say its figures leave them out.
# Sourced by the benchmarks of this folder:
#
#   thread_counters PID FILE              one line per thread into FILE
#   thread_counter_difference FILE FILE   "cpu_ns slices switches ended started"
#   thread_counter_total FILE             "cpu_ns slices switches" since the start

# A thread is known by its id and its start time, so that an id the kernel
# gives again to a new thread is a new thread. Read with the shell's own
# read: no process is started, so that reading adds nothing to what is read.
thread_counters() {
  local pid=$1 file=$2 task stat cpu slices switches key value
  local -a fields
  : > "$file"
  for task in /proc/"$pid"/task/*; do
    read -r stat < "$task/stat" 2>/dev/null || continue
    # The name in parentheses may hold blanks; the fields after it do not.
    read -r -a fields <<< "${stat##*) }"
    read -r cpu _ slices < "$task/schedstat" 2>/dev/null || continue
    switches=
    while read -r key value; do
      [ "$key" = voluntary_ctxt_switches: ] && switches=$value
    done < "$task/status" 2>/dev/null
    [ -n "$switches" ] || continue
    # The start time is the 22nd field of stat, the 20th after the name.
    echo "${task##*/}:${fields[19]} $cpu $slices $switches" >> "$file"
  done
}

thread_counter_difference() {
  awk 'FILENAME == ARGV[1] { cpu[$1] = $2; slices[$1] = $3; switches[$1] = $4; next }
       {
         if ($1 in cpu) {
           c += $2 - cpu[$1]; s += $3 - slices[$1]; w += $4 - switches[$1]; alive[$1] = 1
         } else {
           c += $2; s += $3; w += $4; started++
         }
       }
       END {
         for (thread in cpu) if (!(thread in alive)) ended++
         printf "%d %d %d %d %d\n", c, s, w, ended, started
       }' "$1" "$2"
}

thread_counter_total() {
  awk '{ c += $2; s += $3; w += $4 } END { printf "%d %d %d\n", c, s, w }' "$1"
}

# A line for a report when threads ended or started between the reads.
thread_change_note() {
  local ended=$1 started=$2
  [ "$ended" -gt 0 ] || [ "$started" -gt 0 ] || return 0
  printf '  threads meanwhile   %8d ended, %d started (what an ended thread did after the first read is not counted)\n' \
    "$ended" "$started"
}
