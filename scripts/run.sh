#!/usr/bin/env bash
# Builds if needed and runs the whole system on this machine: the local web
# peer (the maker's web server and the feeds), the local login server and,
# with --terminal, a trading-terminal simulator; then the client in a fresh
# program folder whose settings point at them, with a scripted entry. The
# terminal shows the quote board as a table after the first quotes and
# whenever it changes, and the client's balloons, message boxes, spoken texts
# and errors. Ctrl-C stops everything it started.
#
#   scripts/run.sh [--member] [--pushes FILE] [--terminal] [--update] [--seconds N]
#                  [--journal FILE] [--dump] [--snapshots DIR] [--xvfb] [--manual]
#
#   --member     log in as the demo member "alice" (password alice123)
#                instead of entering as a guest
#   --pushes F   what the login server sends each member from the login on:
#                lines "SECONDS COMMAND", e.g. "2 push notice chat order-1-0"
#                or "3 send 8|0|6|王老师|10:00:00|0|0|255|21|15|text"
#   --terminal   also start a trading-terminal simulator, so the board
#                takes live quotes from its Market Watch list
#   --update     the web peer announces version 9.9.9 with a package (this
#                build's client) signed by the run's own maker's key: the
#                client starts the updater, whose script presses "升级"; it
#                installs the package and starts the new client, and the run
#                ends when that one ends
#   --seconds N  quit after N seconds (the default runs until Ctrl-C)
#   --journal F  also append the client's whole journal to F
#   --dump       show the whole journal and the peers' logs instead, with
#                the main window's control tree after the first quotes and
#                once a minute
#   --snapshots D  write PNG pictures of the login window, the main window
#                (its start page and today's calendar),
#                a price pop-up, each tab of the alert-and-settings window,
#                the training text's menu, an open combo list, the system
#                menu, the data-release notifier as it pops up and the
#                message pop-up (with --member, showing a server message)
#                into D
#   --xvfb       draw on a private Xvfb (a headless machine's display) and
#                write a picture of its screen at the end, into the
#                --snapshots folder or as tolvane-xvfb.png in the run's own
#                folder (kept for it; the run says where)
#   --manual     no scripted entry: the login is left to the person at the
#                display
# With DISPLAY set (and TOLVANE_HEADLESS, MORVASK_HEADLESS unset) the windows are drawn there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
member=0 terminal=0 update=0 seconds=0 journal="" dump=0 snapshots="" pushes="" xvfb=0 manual=0
while [ $# -gt 0 ]; do
  case "$1" in
    --member) member=1 ;;
    --pushes) pushes="${2:?--pushes needs a file}"; shift ;;
    --terminal) terminal=1 ;;
    --seconds) seconds="${2:?--seconds needs a number}"; shift ;;
    --journal) journal="${2:?--journal needs a file}"; shift ;;
    --dump) dump=1 ;;
    --snapshots) snapshots="${2:?--snapshots needs a folder}"; shift ;;
    --update) update=1 ;;
    --xvfb) xvfb=1 ;;
    --manual) manual=1 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "run: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$seconds" in ''|*[!0-9]*) echo "run: --seconds needs a whole number" >&2; exit 2 ;; esac
if [ -n "$pushes" ]; then
  if [ ! -r "$pushes" ]; then echo "run: cannot read $pushes" >&2; exit 2; fi
  pushes="$(cd "$(dirname "$pushes")" && pwd)/$(basename "$pushes")"
fi
if [ -n "$snapshots" ]; then
  mkdir -p "$snapshots"
  snapshots="$(cd "$snapshots" && pwd)"
fi

"$root/scripts/install-deps.sh"
build="$root/build"
source "$root/scripts/lib/build_tree.sh"
build_tree "$build" "${JOBS:-$(nproc)}" >/dev/null

view="$build/tools/run-view/run-view"
for program in "$build/app/tolvane" "$build/app/morvask" "$build/tools/demo-web/demo-web" \
  "$build/tools/login-server/login-server" "$build/tools/package-signer/package-signer" "$view" \
  "$build/tools/screenshot/screenshot"; do
  if [ ! -x "$program" ]; then
    echo "run: $program was not built" >&2
    exit 1
  fi
done

# A fresh program folder and a private desktop, so the run touches nothing else.
run_dir="$(mktemp -d "${TMPDIR:-/tmp}/tolvane-run-XXXXXX")"
app="$run_dir/app"
cp -r "$build/app" "$app"
rm -f "$app/config.xml" "$app/Setup.ini" "$app"/temp/* "$app"/info/*.html 2>/dev/null || true
export TOLVANE_DESKTOP="$run_dir/desktop"
mkdir -m 700 "$TOLVANE_DESKTOP"
export XDG_CONFIG_HOME="$run_dir/config"
export TOLVANE_NO_OPENER=1 MORVASK_NO_OPENER=1

# The processes running a program of the run's folder (the client, the
# updater it starts, the client the updater starts), by their executable.
app_processes() {
  local proc exe
  for proc in /proc/[0-9]*; do
    exe="$(readlink "$proc/exe" 2>/dev/null)" || continue
    case "$exe" in "$app"/*) echo "${proc#/proc/}" ;; esac
  done
}

pids=()
xvfb_pid=""
screen_file="${snapshots:-$run_dir}/tolvane-xvfb.png"
cleanup() {
  trap - INT TERM EXIT
  if [ -n "$xvfb_pid" ]; then shoot; fi
  if [ -s "$screen_file" ]; then echo "run: the screen is in $screen_file" >&2; fi
  for pid in $(app_processes); do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  # The run's folder goes, but for the screen's picture when it holds it.
  find "$run_dir" -mindepth 1 -maxdepth 1 ! -name tolvane-xvfb.png -exec rm -rf {} +
  rmdir "$run_dir" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A picture of the private display, kept only while the client still runs
# (the last one before it ends is the end's).
shoot() {
  if [ -n "${client:-}" ] && kill -0 "$client" 2>/dev/null &&
    "$build/tools/screenshot/screenshot" "$screen_file.new" 2>/dev/null && kill -0 "$client" 2>/dev/null; then
    mv -f "$screen_file.new" "$screen_file"
  fi
  rm -f "$screen_file.new"
}

if [ "$xvfb" = 1 ]; then
  # A display of our own: Xvfb picks a free number and writes it to us.
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$run_dir/display" 2>"$run_dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    if [ -s "$run_dir/display" ]; then break; fi
    sleep 0.1
  done
  if [ ! -s "$run_dir/display" ]; then
    echo "run: Xvfb did not start" >&2
    cat "$run_dir/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -1 "$run_dir/display")"
  unset TOLVANE_HEADLESS MORVASK_HEADLESS
  echo "run: drawing on the private display $DISPLAY" >&2
fi

# The peers' own logs (requests served, messages received) are shown with
# --dump only; otherwise they are kept in the run folder, and shown when a
# peer does not start.
peer_log() {
  if [ "$dump" = 1 ]; then sed -u "s/^/[$1] /" >&2; else cat >"$run_dir/$1.log"; fi
}

# Starts a peer on a free port; its port (the first line it prints) goes to
# peer_port.
start_peer() {
  local name="$1"; shift
  local out="$run_dir/$name.out"
  "$@" >"$out" 2> >(peer_log "$name") &
  pids+=($!)
  for _ in $(seq 1 100); do
    peer_port="$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out" 2>/dev/null | head -1)"
    if [ -n "$peer_port" ]; then return 0; fi
    sleep 0.1
  done
  echo "run: $name did not start" >&2
  cat "$run_dir/$name.log" >&2 2>/dev/null || true
  exit 1
}

# The maker's key pair: the public half goes into hosts.ini, the secret
# half only to the web peer, which signs its package with it.
package_key="$("$build/tools/package-signer/package-signer" keygen "$run_dir/maker.key")"
web_args=(--port 0)
if [ "$update" = 1 ]; then
  mkdir "$run_dir/package"
  cp "$build/app/tolvane" "$run_dir/package/"
  web_args+=(--announce-version 9.9.9 --package "$run_dir/package" --sign-key "$run_dir/maker.key")
fi
start_peer web "$build/tools/demo-web/demo-web" "${web_args[@]}"
web_port="$peer_port"
login_args=(--port 0 --heartbeat 10 --accounts "$build/tools/login-server/accounts.txt")
if [ -n "$pushes" ]; then
  login_args+=(--script "$pushes")
elif [ -n "$snapshots" ]; then
  # A server message for the message pop-up's picture (a member's run).
  echo "2 push trader-7" >"$run_dir/snapshot-pushes.txt"
  login_args+=(--script "$run_dir/snapshot-pushes.txt")
fi
start_peer login "$build/tools/login-server/login-server" "${login_args[@]}"
login_port="$peer_port"
if [ "$terminal" = 1 ]; then
  "$build/tools/terminal-sim/terminal-sim" --tick-ms 500 2> >(peer_log terminal) &
  pids+=($!)
fi

web="http://127.0.0.1:$web_port"
cat >"$app/hosts.ini" <<EOF
[Hosts]
WebServer=$web
AnalysisFeed=$web
ViewsFeed=$web
NewsFeed=$web
CalendarPage=$web
[Server]
Address=127.0.0.1
Port=$login_port
[Feedback]
Email=feedback@localhost
[Update]
PackageKey=$package_key
EOF

# The entry, then a dump of the main window after the first quotes and
# every few seconds, from which the view takes the board (once a minute, as
# the delayed quotes change, when the dumps themselves are shown).
period=5
if [ "$dump" = 1 ]; then period=60; fi
script="$run_dir/script.txt"
{
  if [ "$manual" = 1 ]; then
    echo "# the entry is the person's"
  else
    echo "wait-journal 20000 login.xml"
    if [ -n "$snapshots" ]; then echo "snapshot login.xml $snapshots/login.png"; fi
    if [ "$member" = 1 ]; then
      echo "type login.xml accountedit alice"
      echo "type login.xml pwdedit alice123"
      echo "click login.xml loginBtn"
    else
      echo "click login.xml SettingBtn"
    fi
    echo "wait-journal 30000 window-shown: Tolvane"
    echo "sleep 3000"
    echo "dump UISkin_main.xml"
    if [ -n "$snapshots" ]; then
      echo "snapshot UISkin_main.xml $snapshots/main.png"
      echo "click UISkin_main.xml Option_Todaydata"
      echo "snapshot UISkin_main.xml $snapshots/calendar.png"
      echo "click UISkin_main.xml Option_Index"
      echo "snapshot PopPrice_UI.xml $snapshots/price.png"
      echo "hotkey alt+s"
      echo "wait-journal 5000 window-shown: [QuilletAlertUI.xml]"
      echo "snapshot QuilletAlertUI.xml $snapshots/settings.png"
      for tab in VoicePrice TradeAlert SystemSetup TradeTraing; do
        echo "click QuilletAlertUI.xml $tab"
        echo "snapshot QuilletAlertUI.xml $snapshots/settings-$tab.png"
      done
      echo "right-click QuilletAlertUI.xml TrainText"
      echo "wait-journal 5000 window-shown: [menu.xml]"
      echo "snapshot menu.xml $snapshots/menu.png"
      echo "key menu.xml escape"
      # The alarm sounds' combo with its list open.
      echo "click QuilletAlertUI.xml TradeAlert"
      echo "click QuilletAlertUI.xml WaveName"
      echo "snapshot #combo $snapshots/combo.png"
      echo "key #combo escape"
      echo "click QuilletAlertUI.xml ImportantData"
      echo "click UISkin_main.xml Set_btn"
      echo "wait-journal 5000 window-shown: [sysmenu.xml]"
      echo "snapshot sysmenu.xml $snapshots/sysmenu.png"
      echo "key sysmenu.xml escape"
      # The notifier as it pops up for the next releases (the first minute
      # tick after the calendar's load reminds of those due soon).
      echo "wait-journal 90000 window-shown: [outputdata.xml]"
      echo "snapshot outputdata.xml $snapshots/notifier.png"
      # The message pop-up: a member has the login server's message (the
      # push above, two seconds after the login) in it by now.
      echo "snapshot messagebox.xml $snapshots/messagebox.png"
      echo "key messagebox.xml escape"
    fi
  fi
  if [ "$seconds" -gt 0 ]; then
    left=$(( seconds > 3 ? seconds - 3 : 0 ))
    while [ "$left" -gt 0 ]; do
      step=$(( left < period ? left : period ))
      echo "sleep $(( step * 1000 ))"
      echo "dump UISkin_main.xml"
      left=$(( left - step ))
    done
    echo "quit"
  else
    for _ in $(seq 1 $(( 86400 / period ))); do
      echo "sleep $(( period * 1000 ))"
      echo "dump UISkin_main.xml"
    done
  fi
} >"$script"
export TOLVANE_SCRIPT="$script"

# The journal runs through a pipe to the view (or, with --dump, straight to
# the terminal), and to the --journal file. The script holds the pipe open
# until the client has ended, so the view reads every line and then ends.
journal_pipe="$run_dir/journal"
mkfifo "$journal_pipe"
show() { if [ "$dump" = 1 ]; then cat; else "$view"; fi; }
if [ -n "$journal" ]; then
  tee -a "$journal" <"$journal_pipe" | show &
else
  show <"$journal_pipe" &
fi
viewer=$!
exec 3>"$journal_pipe"
# The updater the client starts writes its lines into the same journal.
export TOLVANE_JOURNAL="$journal_pipe" MORVASK_JOURNAL="$journal_pipe"
# The updater's own script (the client's environment reaches it): once its
# dialog shows the new version, press "升级".
printf 'wait-journal 60000 window-shown: Tolvane软件升级\nclick morvask_main.xml 1008\n' >"$run_dir/morvask.txt"
export MORVASK_SCRIPT="$run_dir/morvask.txt"

echo "run: web peer on $web, login server on 127.0.0.1:$login_port, program folder $app" >&2
cd "$run_dir"
if [ "$seconds" -gt 0 ]; then
  # A backstop in case the entry never comes and the script never reaches its quit.
  timeout --signal=TERM $(( seconds + 60 )) "$app/tolvane" &
else
  "$app/tolvane" &
fi
client=$!
pids+=("$client")
if [ "$xvfb" = 1 ]; then
  rm -f "$screen_file"
  (while kill -0 "$client" 2>/dev/null; do sleep 2; shoot; done) &
  pids+=($!)
fi
status=0
wait "$client" || status=$?
if [ "$update" = 1 ]; then
  # The updater ended the first client; the run goes on until the updater
  # and the client it started have ended too (they write to the journal
  # pipe as well).
  for _ in $(seq 1 $(( (seconds > 0 ? seconds + 120 : 86400) * 10 ))); do
    if [ -z "$(app_processes)" ]; then break; fi
    sleep 0.1
  done
fi
exec 3>&-
wait "$viewer" || true
exit "$status"
