// Browser key events as PC key codes, straight from the event: no escape
// sequences, so Esc needs no timeout. Every key of the PC keyboard goes to
// the editor, which refuses with a beep what it does not read, as on a
// terminal; only the browser's own keys keep their meaning: Tab moves the
// focus, F5 reloads, F11 is full screen, F12 the developer tools, and Ctrl,
// Cmd or Alt with a key are the browser's shortcuts.
const HueKeys = (() => {
  const kExtended = {
    ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d,
    Home: 0x47, End: 0x4f, PageUp: 0x49, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
    F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
  };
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
