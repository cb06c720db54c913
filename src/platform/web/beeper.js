// The program's tone through Web Audio. A browser lets a page sound only
// once it has been clicked or typed into, so the context, made ahead, is
// resumed then (or made, if it could not be), and the tone is silent before. The page never blocks: the
// program's delay only says how long the tone lasts, and the oscillator is
// told when to stop. Every tone is recorded, silent or not.
const HueBeeper = (() => {
  // `makeContext()` gives an AudioContext.
  function create(makeContext) {
    return {
      context: null,
      oscillator: null,
      startedAt: 0,
      frequency: 0,
      played: [],
      // Makes the context ahead of the first key; a browser keeps it
      // suspended until the page is clicked or typed into.
      prepare() {
        try {
          if (!this.context) this.context = makeContext();
        } catch (error) {
          this.context = null;
        }
      },
      unlock() {
        try {
          if (!this.context) this.context = makeContext();
          if (this.context.state === 'suspended') this.context.resume();
        } catch (error) {
          this.context = null;
        }
      },
      start(frequency) {
        this.frequency = frequency;
        const context = this.context;
        if (!context || context.state !== 'running') return;
        const gain = context.createGain();
        gain.gain.value = 0.1;
        gain.connect(context.destination);
        this.oscillator = context.createOscillator();
        this.oscillator.type = 'square';
        this.oscillator.frequency.value = frequency;
        this.oscillator.connect(gain);
        this.startedAt = context.currentTime;
        this.oscillator.start(this.startedAt);
      },
      stop(afterMs) {
        const sounded = this.oscillator !== null;
        if (sounded) this.oscillator.stop(this.startedAt + afterMs / 1000);
        this.oscillator = null;
        this.played.push({ frequency: this.frequency, ms: afterMs, sounded });
      },
    };
  }

  return { create };
})();
if (typeof module !== 'undefined') module.exports = HueBeeper;
