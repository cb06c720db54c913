// The on-screen keys, for a touch screen: the arrows, Enter, H, S, L and
// Esc, each sending the PC codes that its key on the keyboard sends. The bar
// shows where the browser says that its pointer is coarse (a finger), or
// once the page is touched before any key has been typed; it stays then.
const HueKeyBar = (() => {
  // Label, what it says to a screen reader, and the codes it sends.
  const kKeys = [
    ['←', 'Left', [0, 0x4b]],
    ['↑', 'Up', [0, 0x48]],
    ['↓', 'Down', [0, 0x50]],
    ['→', 'Right', [0, 0x4d]],
    ['Enter', 'Enter', [0x0d]],
    ['H', 'Help', [0x68]],
    ['S', 'Save', [0x73]],
    ['L', 'Load', [0x6c]],
    ['Esc', 'End', [0x1b]],
  ];

  // `send(codes)` takes the codes of a key; `coarse` is the media query
  // list of (pointer: coarse), or null.
  function create(doc, element, send, coarse) {
    for (const [label, name, codes] of kKeys) {
      const button = doc.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.setAttribute('aria-label', name);
      button.dataset.key = name;
      button.addEventListener('click', (event) => {
        event.currentTarget.blur();  // a key typed later is the editor's
        send(codes);
      });
      element.appendChild(button);
    }
    let keySeen = false;
    const bar = {
      show() {
        element.hidden = false;
      },
      // A key from a keyboard: a touch after it does not bring the bar.
      keyTyped() {
        keySeen = true;
      },
      touched(pointerType) {
        if (!keySeen && (pointerType === 'touch' || pointerType === 'pen')) bar.show();
      },
    };
    if (coarse) {
      if (coarse.matches) bar.show();
      if (coarse.addEventListener) coarse.addEventListener('change', () => coarse.matches && bar.show());
    }
    return bar;
  }

  return { create, kKeys };
})();
if (typeof module !== 'undefined') module.exports = HueKeyBar;
