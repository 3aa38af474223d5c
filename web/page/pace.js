// The pace: ticks of 10 ms of wall time at the lecture speed, as the desktop
// window's timers give them. Each frame runs as many timer events as the
// time since the last frame calls for.

// At most this much wall time is caught up in one frame: after the tab was
// hidden the demo goes on from where it was, not in a burst.
const kMostCatchUpMs = 100;

// The demo's timers by default; the comparison's have calls of their own and
// show no messages.
const kDemoCalls = { move: "wl_move_event", check: "wl_check_event", waiting: "wl_messages_waiting" };

export function createPace(core, calls = kDemoCalls) {
  const waiting = () => (calls.waiting ? core.call(calls.waiting) : 0);
  const clock = { last: performance.now(), moveDue: 0, checkDue: 0 };
  return {
    // The time a message box was open is not owed to the timers.
    restart() {
      clock.last = performance.now();
    },
    // Runs the timer events the wall time since the last frame calls for;
    // whether any ran.
    run(now, pace) {
      const elapsed = Math.min(now - clock.last, kMostCatchUpMs);
      clock.last = now;
      let ran = false;
      const [moveOn, moveInterval] = pace.move;
      clock.moveDue = moveOn ? clock.moveDue + elapsed : 0;
      while (clock.moveDue >= moveInterval) {
        clock.moveDue -= moveInterval;
        if (core.call(calls.move) === 0) {
          clock.moveDue = 0; // the timer was stopped: no ticks are owed
          break;
        }
        ran = true;
        if (waiting()) break;
      }
      const [checkOn, checkInterval] = pace.check;
      clock.checkDue = checkOn ? clock.checkDue + elapsed : 0;
      if (clock.checkDue >= checkInterval && !waiting()) {
        clock.checkDue -= checkInterval;
        ran = core.call(calls.check) > 0 || ran;
      }
      return ran;
    },
  };
}
