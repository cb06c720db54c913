// How large the cells are drawn. A cell is the embedded font's own cell
// (DejaVu Sans Mono: an advance of 1233 and 1901 + 483 high, of 2048 units
// to the em), scaled as one to the room the window gives, so the cells keep
// their shape at every size. Rows are whole pixels high, so that every row
// starts on a pixel.
const HueLayout = (() => {
  const kCellWidthEm = 1233 / 2048;
  const kCellHeightEm = (1901 + 483) / 2048;
  const kScreenColumns = 80;
  const kSideColumns = 40;

  function cellHeightFor(width, height, columns, rows, least) {
    const byWidth = (width / columns) * (kCellHeightEm / kCellWidthEm);
    return Math.max(least, Math.floor(Math.min(height / rows, byWidth)));
  }

  // The cell size for a room of `width` x `height` pixels and a screen of
  // `rows` rows, never below `least` pixels high (the screen is then larger
  // than the room); the side area stands beside the 50-row screen when it is
  // in use and the room is wide enough to show it without making the cells
  // smaller, as on a terminal of 120 columns.
  function fit(width, height, rows, sideInUse, least = 4) {
    const alone = cellHeightFor(width, height, kScreenColumns, rows, least);
    const beside = cellHeightFor(width, height, kScreenColumns + kSideColumns, rows, least);
    const besideWidth = (beside * kCellWidthEm * (kScreenColumns + kSideColumns)) / kCellHeightEm;
    const showSide = Boolean(sideInUse) && rows === 50 && beside >= alone && besideWidth <= width;
    const cellHeight = showSide ? beside : alone;
    return {
      cellHeight,
      cellWidth: (cellHeight * kCellWidthEm) / kCellHeightEm,
      fontSize: cellHeight / kCellHeightEm,
      showSide,
    };
  }

  return { fit, kScreenColumns, kSideColumns };
})();
if (typeof module !== 'undefined') module.exports = HueLayout;
