// Keys and mouse actions wait here until the program asks for one. The
// program's key wait (web_backend.cpp) first takes what is queued; only when
// nothing is does it sleep (Asyncify), leaving a wake-up that the next push
// calls, once. A closed queue (the session has ended) takes nothing more.
const HueInputQueue = (() => {
  // `onFirstWait` runs when the program first waits: its start-up screen is
  // up.
  function create(onFirstWait) {
    let firstWait = true;
    return {
      queue: [],
      waiter: null,
      closed: false,
      push(...codes) {
        if (this.closed) return;
        this.queue.push(...codes);
        if (this.waiter && this.queue.length) {
          const wakeUp = this.waiter;
          this.waiter = null;
          wakeUp(this.queue.shift());
        }
      },
      // The next input, or -1 when there is none.
      take() {
        return this.queue.length ? this.queue.shift() : -1;
      },
      wait(wakeUp) {
        if (firstWait) {
          firstWait = false;
          onFirstWait();
        }
        if (this.queue.length) {
          wakeUp(this.queue.shift());
          return;
        }
        this.waiter = wakeUp;
      },
      close() {
        this.closed = true;
        this.waiter = null;
        this.queue.length = 0;
      },
    };
  }

  return { create };
})();
if (typeof module !== 'undefined') module.exports = HueInputQueue;
