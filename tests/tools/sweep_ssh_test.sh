#!/usr/bin/env bash
# tools/sweep across machines, for real: an OpenSSH server of the test's own on
# 127.0.0.1, at a port of its own, with a host key and a user key made for the
# test, takes runs beside this machine's (--sshlogin : and that host). Its rows
# equal a local sweep's, its runs get the sweep's lab and settings through ssh
# alone, and a stop ends the runs over there too.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-ssh
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "$0")/lib.sh"
skip() { echo "skipped: $*" >&2; exit 77; }

sshd=/usr/sbin/sshd
[[ -x $sshd ]] || skip "no OpenSSH server at $sshd (Debian's package openssh-server)"
command -v ssh >/dev/null && command -v ssh-keygen >/dev/null || skip "no OpenSSH client (openssh-client)"

# The keys and configurations live in a folder of the test's own, removed at
# the end; nothing of the system's ssh set-up or of ~/.ssh is read or written.
keys=$(mktemp -d)
made_privsep=''
sshd_pid=''
finish() {
  [[ -z $sshd_pid ]] || { kill "$sshd_pid" 2>/dev/null || true; wait "$sshd_pid" 2>/dev/null || true; }
  cp "$keys/sshd.log" "$work/sshd.log" 2>/dev/null || true
  rm -rf "$keys"
  [[ -z $made_privsep ]] || rmdir "$made_privsep" 2>/dev/null || true
}
trap finish EXIT
home_ssh_before=$(ls -la --time-style=+%s.%N ~/.ssh 2>&1 || true)

# sshd started as root keeps its unprivileged half in /run/sshd, which the
# system's own ssh service would make; the test makes it only for itself.
if ((EUID == 0)) && [[ ! -d /run/sshd ]]; then
  mkdir -m 0755 /run/sshd 2>/dev/null || skip "cannot make /run/sshd for sshd"
  made_privsep=/run/sshd
fi
user=$(id -un)
ssh-keygen -q -t ed25519 -N '' -C vantrel-sweep-test-host -f "$keys/host"
ssh-keygen -q -t ed25519 -N '' -C vantrel-sweep-test-user -f "$keys/user"
cp "$keys/user.pub" "$keys/authorized_keys"

# A free port: sshd is tried at a few, and says when it listens.
port=''
for try in 1 2 3 4 5 6 7 8; do
  candidate=$((20000 + RANDOM % 40000))
  cat >"$keys/sshd_config" <<EOF
Port $candidate
ListenAddress 127.0.0.1
HostKey $keys/host
AuthorizedKeysFile $keys/authorized_keys
PidFile $keys/sshd.pid
AllowUsers $user
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
UseDNS no
X11Forwarding no
PrintMotd no
MaxStartups 64
EOF
  "$sshd" -D -e -f "$keys/sshd_config" 2>"$keys/sshd.log" &
  sshd_pid=$!
  if wait_for "grep -q 'Server listening on 127.0.0.1 port $candidate' '$keys/sshd.log' || ! kill -0 $sshd_pid 2>/dev/null" 10 &&
    kill -0 "$sshd_pid" 2>/dev/null; then
    port=$candidate
    break
  fi
  wait "$sshd_pid" 2>/dev/null || true
  sshd_pid=''
done
[[ -n $port ]] || skip "sshd cannot be started here: $(tail -n 1 "$keys/sshd.log" 2>/dev/null)"

host=vantrel-sweep-test
cat >"$keys/config" <<EOF
Host $host
  HostName 127.0.0.1
  Port $port
  User $user
  IdentityFile $keys/user
  IdentitiesOnly yes
  IdentityAgent none
  UserKnownHostsFile $keys/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  ControlMaster no
  ConnectTimeout 10
  LogLevel ERROR
EOF
echo "[127.0.0.1]:$port $(cat "$keys/host.pub")" >"$keys/known_hosts"
export PARALLEL_SSH="ssh -F $keys/config"
said=$(timeout 30 ssh -F "$keys/config" "$host" 'echo logged in' 2>&1) ||
  skip "cannot log in to the test's own sshd: $said"
check "ssh reaches the test's own server" same "$said" "logged in"

# A lab that notes, for each run it makes, the vector setting it was given; the
# sweep is given the lab by a relative path, which means nothing on a machine
# whose login starts elsewhere.
noting_lab=$work/noting-lab
cat >"$noting_lab" <<'EOS'
#!/usr/bin/env bash
# With the file "slow" beside it, a run waits instead, deaf to TERM and Ctrl-C.
if [[ " $* " == *" --summary --seed "* && " $* " != *" --seed 0 --ticks 0 "* ]]; then
  echo "${VANTREL_CPU-unset}" >>"${0%/*}/settings.log"
  if [[ -e ${0%/*}/slow ]]; then
    trap '' TERM INT
    echo $$ >>"${0%/*}/slow.pids"
    exec sleep 600
  fi
fi
exec "${0%/*}/lab" "$@"
EOS
chmod +x "$noting_lab"
ln -s "$lab" "$work/lab"

flags=(--seeds 1-8 --ticks 500 --rate 50,100)
(cd "$work" && VANTREL_CPU=plain "$sweep" "${flags[@]}" --jobs 1 --lab noting-lab --sshlogin : --sshlogin "2/$host" \
  --out across.csv 2>across.err) && status=0 || status=$?
check "a sweep across this machine and the ssh host succeeds" same "$status:$(cat "$work/across.err")" "0:"
"$sweep" "${flags[@]}" --lab "$lab" --out "$work/here.csv"
check "its rows equal those of a sweep on this machine alone" same "$(tail -n +2 "$work/across.csv" | sort)" \
  "$(tail -n +2 "$work/here.csv" | sort)"
hosts=$(tail -n +2 "$work/across.csv.joblog" | cut -f 2 | sort -u | tr '\n' ' ')
check "runs were made on both machines" same "$hosts" ": $host "
check "every run, there too, had the vector setting given here" same "$(sort "$work/settings.log" | uniq -c | tr -s ' ')" \
  " 16 plain"

# A stop of the sweep ends its runs on the ssh host too, though they were
# waiting; nothing of them is left once the sweep has ended. So does timeout,
# which sends CONT right after its TERM (its KILL, 10 s on, would reach the
# sweep's own process alone).
touch "$work/slow"
# A run killed is gone, or a zombie where nothing reaps the orphans.
gone() { [[ -z $(xargs -r ps -o stat= -p <"$work/slow.pids" | grep -v '^Z') ]]; }
declare -A stopped_by=([term]="" [timeout]="timeout -k 10 5") want_status=([term]=1 [timeout]=124)
for how in term timeout; do
  out=$work/stopped-$how.csv
  : >"$work/slow.pids"
  ${stopped_by[$how]} "$sweep" --seeds 1-4 --ticks 10 --lab "$noting_lab" --sshlogin "2/$host" --out "$out" \
    2>"$work/stopped.err" &
  pid=$!
  check "two runs wait on the ssh host ($how)" wait_for '[[ $(wc -l <"$work/slow.pids") -ge 2 ]]' 30
  [[ $how != term ]] || kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  check "the stopped sweep exits ${want_status[$how]} ($how)" same "$status" "${want_status[$how]}"
  check "and its runs on the ssh host end ($how)" wait_for gone 15
  xargs -r kill -KILL <"$work/slow.pids" 2>/dev/null || true
done

check "~/.ssh is as it was" same "$(ls -la --time-style=+%s.%N ~/.ssh 2>&1 || true)" "$home_ssh_before"

echo "sweep over ssh: $passed passed, $failed failed"
((failed == 0))
