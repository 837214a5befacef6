#!/usr/bin/env bash
# The simulator's scale-out recipes (README, "Several machines" and "A cluster"), tried here.
#
#   bash scripts/scale-out.sh ssh [MATCHES] [MODE] [STRATEGY] [MAX_SECONDS]
#       Starts an ssh server for this user on a free local port (a key made for this run only,
#       key login only, listening on 127.0.0.1), runs `snooze-tool sim` as three shards through
#       GNU parallel with --sshlogin to it (each shard in its own work folder there, its file
#       brought back with --return, which needs rsync), merges them with `sim-report` and checks
#       that the merged summary equals one run's over the same seeds. Defaults: 12 normal
#       passive matches of at most 3600 game seconds. Needs parallel, rsync, ssh, ssh-keygen and sshd (scripts/setup-debian.sh).
#   bash scripts/scale-out.sh validate [MANIFEST]
#       Checks the Kubernetes Job (default scripts/scale-out/balance-study-job.yaml) against the
#       Kubernetes schema with the npm packages kubernetes-models and yaml (installed once into
#       build/scale-out/), and that each container has CPU and memory requests and limits.
#
# SNOOZE_TOOL names the snooze-tool to use (default build/release/bin/snooze-tool, else the
# dev build's). Exit status 0: checked and equal / valid; 1: a difference or a problem;
# 77: a tool is missing (the line says which), so a test can skip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

need() {
  for t in "$@"; do
    if ! command -v "$t" >/dev/null 2>&1 && [ ! -x "$t" ]; then
      echo "scale-out: $t is not installed (bash scripts/setup-debian.sh)"
      exit 77
    fi
  done
}

tool=${SNOOZE_TOOL:-}
if [ -z "$tool" ]; then
  for t in "$root/build/release/bin/snooze-tool" "$root/build/dev/bin/snooze-tool"; do
    if [ -x "$t" ]; then tool=$t && break; fi
  done
fi

run_ssh() {
  local matches=${1:-12} mode=${2:-normal} strategy=${3:-passive} max=${4:-3600}
  need parallel rsync ssh ssh-keygen /usr/sbin/sshd
  if [ -z "$tool" ] || [ ! -x "$tool" ]; then
    echo "scale-out: no snooze-tool built (cmake --build --preset release)"
    exit 1
  fi
  # Globals: the exit trap runs after this function has returned.
  work=$(mktemp -d "${TMPDIR:-/tmp}/snooze-scale-out.XXXXXX")
  sshd_pid=""
  trap 'if [ -n "$sshd_pid" ]; then kill "$sshd_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
  # Keys made for this run only: nothing is kept, nothing is shared.
  ssh-keygen -q -t ed25519 -N '' -C snooze-scale-out-host -f "$work/host_key"
  ssh-keygen -q -t ed25519 -N '' -C snooze-scale-out-client -f "$work/client_key"
  cp "$work/client_key.pub" "$work/authorized_keys"
  chmod 600 "$work/authorized_keys"
  if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi  # its privilege separation folder

  local user port="" ssh_cmd
  user=$(id -un)
  for try in 1 2 3 4 5 6 7 8; do
    local p=$((20000 + (RANDOM % 20000)))
    cat >"$work/sshd_config" <<CONF
Port $p
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $user
UsePAM no
StrictModes no
PidFile $work/sshd.pid
CONF
    /usr/sbin/sshd -D -e -f "$work/sshd_config" </dev/null >/dev/null 2>"$work/sshd.log" &
    sshd_pid=$!
    ssh_cmd="ssh -p $p -i $work/client_key -o BatchMode=yes -o IdentitiesOnly=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=$work/known_hosts -o LogLevel=ERROR"
    for _ in $(seq 1 50); do
      if $ssh_cmd "$user@127.0.0.1" true 2>/dev/null; then port=$p && break; fi
      kill -0 "$sshd_pid" 2>/dev/null || break  # it could not listen there: another port
      sleep 0.1
    done
    [ -n "$port" ] && break
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=""
    echo "scale-out: try $try: no ssh server on port $p ($(tail -1 "$work/sshd.log"))"
  done
  if [ -z "$port" ]; then
    echo "scale-out: could not start an ssh server"
    exit 1
  fi
  echo "scale-out: ssh server for $user on 127.0.0.1:$port (key login, a key of this run)"

  # Three shards on the "remote" host, each in a work folder of its own there, their files
  # brought back here by --return (rsync) and removed there by --cleanup.
  mkdir -p "$work/local" "$work/remote"
  (cd "$work/local" &&
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy parallel --env SDL_VIDEODRIVER --env SDL_AUDIODRIVER \
      -S "3/$ssh_cmd $user@127.0.0.1" --workdir "$work/remote" --return shard-{}.jsonl --cleanup \
      "$tool" sim --matches "$matches" --mode "$mode" --seed 1 --strategy "$strategy" --max-seconds "$max" \
      --jobs 1 --shard {}/3 --out shard-{}.jsonl '>/dev/null' ::: 1 2 3)
  for k in 1 2 3; do
    if [ ! -s "$work/local/shard-$k.jsonl" ]; then
      echo "scale-out: shard $k brought back nothing"
      exit 1
    fi
  done
  "$tool" sim-report "$work"/local/shard-*.jsonl --no-plots 2>&1 | grep -v '^plots' >"$work/merged.txt"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$tool" sim --matches "$matches" --mode "$mode" --seed 1 \
    --strategy "$strategy" --max-seconds "$max" --jobs 3 --out "$work/one.jsonl" >"$work/one.txt"
  echo "scale-out: shards $(wc -l <"$work/local/shard-1.jsonl") + $(wc -l <"$work/local/shard-2.jsonl") + $(wc -l <"$work/local/shard-3.jsonl") matches; merged summary:"
  cat "$work/merged.txt"
  if diff -u "$work/one.txt" "$work/merged.txt"; then
    echo "scale-out: the merged summary equals one run's"
  else
    echo "scale-out: the merged summary differs from one run's"
    exit 1
  fi
}

run_validate() {
  local manifest=${1:-$root/scripts/scale-out/balance-study-job.yaml}
  need node npm
  local mods=$root/build/scale-out
  if [ ! -d "$mods/node_modules/kubernetes-models" ] || [ ! -d "$mods/node_modules/yaml" ]; then
    mkdir -p "$mods"
    if ! npm install --prefix "$mods" --no-audit --no-fund --silent kubernetes-models@5 yaml@2 >"$mods/npm.log" 2>&1; then
      echo "scale-out: the npm packages kubernetes-models and yaml could not be installed (see $mods/npm.log)"
      exit 77
    fi
  fi
  cp "$root/scripts/scale-out/validate-job.mjs" "$mods/validate-job.mjs"
  node "$mods/validate-job.mjs" "$manifest"
}

case "${1:-}" in
  ssh) shift && run_ssh "$@" ;;
  validate) shift && run_validate "$@" ;;
  *)
    sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
