// Browser key events as PC key codes, straight from the event: no escape
// sequences, so Esc needs no timeout. Only the keys that the editor reads are
// taken; the rest keep their browser meaning (Tab moves the focus, F5
// reloads, Ctrl and Alt with a key reach the browser).
const HueKeys = (() => {
  const kExtended = { ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d };
  const kPlain = { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08 };

  // The key codes for a keydown event, or null when the page leaves the key
  // to the browser. A character key gives its ASCII code; other characters
  // (which the PC keyboard has not) are left alone.
  function codesFor(event) {
    if (event.isComposing) return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
    const key = event.key;
    if (Object.prototype.hasOwnProperty.call(kExtended, key)) return [0, kExtended[key]];
    if (Object.prototype.hasOwnProperty.call(kPlain, key)) return [kPlain[key]];
    if (typeof key === 'string' && key.length === 1) {
      const code = key.charCodeAt(0);
      if (code >= 0x20 && code < 0x7f) return [code];
    }
    return null;
  }

  return { codesFor };
})();
if (typeof module !== 'undefined') module.exports = HueKeys;
