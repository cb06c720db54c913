// Mouse actions as the program's console takes them: a pointer event is a
// number with the mouse flag, the action (console/mouse.h's MouseAction:
// 1 a click, 2 the wheel up, 3 the wheel down) and the 1-based console
// position; columns 81-120 are the side area.
const HueMouse = (() => {
  const kClick = 1;
  const kWheelUp = 2;
  const kWheelDown = 3;
  const kFlag = 1 << 29;
  // What one notch of a wheel scrolls, by the event's deltaMode (pixels,
  // lines, pages): a trackpad's small steps add up to notches.
  const kNotch = [100, 3, 1];

  function encode(action, column, row) {
    return kFlag | (action << 20) | (column << 10) | row;
  }

  // The cell under a point `x`, `y` pixels from the grid's top left corner,
  // or null off the grid.
  function cellAt(x, y, cellWidth, cellHeight, columns, rows) {
    const column = Math.floor(x / cellWidth) + 1;
    const row = Math.floor(y / cellHeight) + 1;
    if (x < 0 || y < 0 || column > columns || row > rows) return null;
    return { column, row };
  }

  // A finger's least target, in CSS pixels (WCAG's 44 x 44), and the scale
  // that makes a value cell (two columns of one row) at least that large:
  // 1 where the cells are large enough already.
  const kFingerPixels = 44;
  function fingerScale(cellWidth, cellHeight) {
    return Math.max(1, kFingerPixels / cellHeight, kFingerPixels / (2 * cellWidth));
  }

  // Adds a wheel event to what was left over; gives the whole notches, up
  // negative, and the new rest.
  function wheelNotches(rest, deltaY, deltaMode) {
    const notch = kNotch[deltaMode] || kNotch[0];
    const total = rest + deltaY / notch;
    const notches = Math.trunc(total);
    return { notches, rest: total - notches };
  }

  return { encode, cellAt, fingerScale, wheelNotches, kClick, kWheelUp, kWheelDown, kFingerPixels };
})();
if (typeof module !== 'undefined') module.exports = HueMouse;
