# Shared by the tool tests: counted checks that report every failure and let
# the script go on, and the closing tally; a CSV's columns as the chart tests
# compare them with what was drawn.
passed=0 failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what" >&2
  fi
}

# "x y" for every row of the CSV $1's columns named $2 and $3, numbers as
# tests/tools/drawn.py prints them; rows where column $4 is $5, when given.
pairs() {
  awk -F, -v x="$2" -v y="$3" -v key="${4:-}" -v want="${5:-}" '
    function f(v) { return v == "" ? "empty" : sprintf("%.10g", v) }
    NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i
              if (!(x in at) || !(y in at) || (key != "" && !(key in at))) { print "no column " x ", " y " or " key; exit 1 }
              next }
    key == "" || $at[key] == want { print f($at[x]) " " f($at[y]) }' "$1"
}

same() { [[ $1 == "$2" ]] || { printf 'got:  %s\nwant: %s\n' "$1" "$2" >&2; return 1; }; }

# Waits up to $2 seconds (default 20) for a command to succeed.
wait_for() {
  local what=$1 limit=${2:-20} start=$SECONDS
  until eval "$what"; do
    ((SECONDS - start < limit)) || { echo "gave up waiting for: $what" >&2; return 1; }
    sleep 0.05
  done
}

# A disk of SIZE of its own at DIR that a test can fill and free: a tmpfs, where
# this machine lets the test mount one (as root); false where it does not.
small_disks=()
small_disk() {
  local dir=$1 size=$2
  mkdir -p "$dir"
  ! mountpoint -q "$dir" || umount "$dir"
  mount -t tmpfs -o "size=$size,mode=0755" tmpfs "$dir" 2>/dev/null || return 1
  small_disks+=("$dir")
}
release_small_disks() {
  local dir
  for dir in "${small_disks[@]}"; do umount "$dir" 2>/dev/null || umount -l "$dir" || true; done
  small_disks=()
}
# Fills a small disk to the last byte with the file $1.
fill_disk() { head -c 1G /dev/zero >"$1" 2>/dev/null || true; }
